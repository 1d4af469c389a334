# Compiles each of SOURCES with COMPILER (clang) as the project builds them,
# into nothing kept; fails on the first that does not compile:
#
#   cmake -DCOMPILER=<clang++> -DINCLUDE=<src> -DSOURCES=<a.cpp;b.cpp> -P CompileWithClang.cmake
foreach(source ${SOURCES})
  execute_process(COMMAND ${COMPILER} -std=c++20 -O0 -Wall -Werror -Wno-unused-parameter -ffp-contract=off
                          -I${INCLUDE} -c ${source} -o /dev/null
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang does not compile ${source}:\n${errors}")
  endif()
endforeach()
