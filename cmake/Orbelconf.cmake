# One library per subsystem folder; sources are picked up by glob so that
# adding a file never means editing a shared list.

# orbelconf_library(NAME <target> DIR <folder> [PARTS <subfolder> ...] [DEPS ...])
# PARTS are subfolders of DIR that belong to the same library.
function(orbelconf_library)
  cmake_parse_arguments(ARG "" "NAME;DIR" "DEPS;PARTS" ${ARGN})
  set(_dirs ${ARG_DIR})
  foreach(_part ${ARG_PARTS})
    list(APPEND _dirs ${ARG_DIR}/${_part})
  endforeach()
  set(_src)
  foreach(_dir ${_dirs})
    file(GLOB _found CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h ${_dir}/*.qrc)
    list(APPEND _src ${_found})
  endforeach()
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  add_library(${ARG_NAME} STATIC ${_src})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
endfunction()

# orbelconf_test(NAME <exe> DIR <folder> [GUI] [DEPS ...])
# Every *.cpp in DIR goes into one GoogleTest executable run under a Qt
# application object (offscreen for widget tests).
function(orbelconf_test)
  cmake_parse_arguments(ARG "GUI" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${ARG_NAME} ${_src})
  if(ARG_GUI)
    target_link_libraries(${ARG_NAME} PRIVATE orbelconf_test_main_gui)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE orbelconf_test_main_core)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 30)
endfunction()
