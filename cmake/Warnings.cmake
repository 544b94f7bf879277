# Warnings for our own code. JUCE's headers warn under gcc 12, so JUCE targets never get -Werror;
# the plain engine does.
add_library(zestbox_warnings INTERFACE)
target_compile_options(zestbox_warnings INTERFACE -Wall -Wextra -Wshadow -Wno-unused-parameter)

add_library(zestbox_strict_warnings INTERFACE)
target_link_libraries(zestbox_strict_warnings INTERFACE zestbox_warnings)
target_compile_options(zestbox_strict_warnings INTERFACE -Werror -Wconversion -Wno-sign-conversion)
# The engine's vector-maths declarations use a gcc attribute and its loops ask for vectorising
# that clang (the sanitizer and fuzzing build) may not do: there they stay scalar.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(zestbox_strict_warnings INTERFACE -Wno-unknown-attributes -Wno-pass-failed)
endif()
