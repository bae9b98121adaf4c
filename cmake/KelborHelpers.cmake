# Shared build helpers.

# Static libraries hold class records that nothing references by symbol; the
# linker would drop them, so every library that carries records is linked whole,
# through an interface target <lib>_whole that all users link instead of <lib>.
function(kelbor_whole_library lib)
  add_library(${lib}_whole INTERFACE)
  target_link_libraries(${lib}_whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()

function(kelbor_link_whole target)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib}_whole)
      target_link_libraries(${target} PRIVATE ${lib}_whole)
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# Moc and uic cost a compile per target even when they find nothing, so only targets that hold
# Q_OBJECT classes or designer forms turn them on.
# Moc's step keeps a timestamp and does not look at headers added to a globbed folder later, so a
# new Q_OBJECT header would go unmocced in an existing build (missing vtables at link time); when the
# source list changes, the timestamp goes and the step scans again.
function(kelbor_use_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  get_target_property(sources ${target} SOURCES)
  string(MD5 digest "${sources}")
  if(NOT "${digest}" STREQUAL "${KELBOR_MOC_SOURCES_${target}}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    set(KELBOR_MOC_SOURCES_${target} ${digest} CACHE INTERNAL "")
  endif()
endfunction()

# Linking the sanitized test executables dominates a rebuild; mold, then lld, are much faster than
# the default linker.  Falls back quietly when neither is installed.
macro(kelbor_choose_linker)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" KELBOR_HAVE_LD_${linker})
    if(KELBOR_HAVE_LD_${linker})
      add_link_options("-fuse-ld=${linker}")
      break()
    endif()
  endforeach()
endmacro()

# Headers every translation unit of the program pulls in; precompiled once per target.
set(KELBOR_PCH_HEADERS
  <QtCore/QByteArray> <QtCore/QString> <QtCore/QList> <QtCore/QVector> <QtCore/QHash>
  <QtCore/QDataStream> <QtCore/QIODevice> <QtCore/QMutex> <QtGui/QFont> <QtGui/QPainter>
  <algorithm> <cstdint> <memory> <string> <vector>)

# One GoogleTest executable per test folder (tests/<folder> mirrors the source tree) and one ctest
# entry for it: a sanitized process start costs about a second, so cases share one process.  The
# executable still names every failing case.
function(kelbor_add_test_folder)
  cmake_parse_arguments(KT "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT KT_SOURCES)
    return()
  endif()
  set(exe test_${KT_NAME})
  add_executable(${exe} ${KT_SOURCES})
  target_link_libraries(${exe} PRIVATE kelbor_test_main GTest::gtest GTest::gmock)
  kelbor_link_whole(${exe} ${KT_LIBS})
  target_precompile_headers(${exe} REUSE_FROM kelbor_test_main)
  target_compile_options(${exe} PRIVATE ${KELBOR_TEST_SANITIZE_OPTIONS})
  add_test(NAME ${KT_NAME} COMMAND ${exe} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${KT_NAME} PROPERTIES ENVIRONMENT "${KELBOR_TEST_ENV}")
endfunction()

# kelbor_folder_library(<target> <folder> [<library it builds on>...]): the folders above the maths
# library (framework, document, topics...).  Like the layers of Common, each compiles against a view
# that holds its own folder only, so "document/..." cannot be included from the framework.
function(kelbor_folder_library target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.ui)
  set(empty FALSE)
  if(NOT sources)
    set(empty TRUE)
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty_${target}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${target} STATIC ${sources})
  string(REPLACE "/" "_" viewname ${folder})
  set(view ${CMAKE_BINARY_DIR}/views/${viewname})
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${view})
  # An empty folder gets no moc step: one set up before the first header exists never catches up.
  if(NOT empty)
    kelbor_use_moc(${target})
  endif()
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep}_whole)
      target_link_libraries(${target} PUBLIC ${dep}_whole)
    else()
      target_link_libraries(${target} PUBLIC ${dep})
    endif()
  endforeach()
  target_precompile_headers(${target} REUSE_FROM Common_foundation)
  kelbor_whole_library(${target})
endfunction()
