# QtTest programs of the window's folders: every tst_*.cpp of a folder is one
# program and one ctest test, run on the offscreen platform; the folder's other
# sources (fakes, fixtures) form a small library those programs share. They
# link the library under test and the further libraries named after it.
function(korvalis_qt_tests folder library)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(support ${all_sources})
  if(tests)
    list(REMOVE_ITEM support ${tests})
  endif()
  set(support_target)
  if(support)
    set(support_target ${folder}_test_support)
    add_library(${support_target} STATIC ${support})
    target_link_libraries(${support_target} PUBLIC ${library} ${ARGN} Qt6::Test)
    target_include_directories(${support_target} PUBLIC
      ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  endif()
  foreach(source ${tests})
    get_filename_component(name ${source} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${library} ${ARGN} Qt6::Test ${support_target})
    target_include_directories(${target} PRIVATE
      ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
      KORVALIS_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
      KORVALIS_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
    add_test(NAME ${target} COMMAND ${target}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600 LABELS gui)
  endforeach()
endfunction()
