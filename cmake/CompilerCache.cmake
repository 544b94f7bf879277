# Use ccache when it is installed: a cold JUCE build takes minutes, a cached one seconds.
find_program(ZESTBOX_CCACHE ccache)
if(ZESTBOX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=time_macros;CCACHE_BASEDIR=${PROJECT_SOURCE_DIR};${ZESTBOX_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_C_COMPILER_LAUNCHER}")
endif()
