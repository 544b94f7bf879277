# ZESTBOX_SANITIZE=thread|address applies the sanitizer to every target of this build. "address"
# brings UndefinedBehaviorSanitizer too, with float-to-integer overflow, which "undefined" leaves
# out. With clang, ZESTBOX_FUZZ adds libFuzzer's coverage to the same build (tests/fuzz).
if(ZESTBOX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -g -O1)
  add_link_options(-fsanitize=thread)
elseif(ZESTBOX_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  if(ZESTBOX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "ZESTBOX_FUZZ needs clang (libFuzzer): configure with CXX=clang++ CC=clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
elseif(NOT ZESTBOX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZESTBOX_SANITIZE must be thread, address or empty")
endif()
