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
    target_link_libraries(${target} PRIVATE ${lib}_whole)
  endforeach()
endfunction()

# Headers every translation unit of the program pulls in; precompiled once per target.
set(KELBOR_PCH_HEADERS
  <QtCore/QByteArray> <QtCore/QString> <QtCore/QList> <QtCore/QVector> <QtCore/QHash>
  <QtCore/QDataStream> <QtCore/QIODevice> <QtCore/QMutex> <QtGui/QFont> <QtGui/QPainter>
  <algorithm> <cstdint> <memory> <string> <vector>)

# One GoogleTest executable per test source file, so a test file of one area never
# blocks the build of another.  Tests run headless and under the sanitizers' settings.
function(kelbor_add_tests)
  cmake_parse_arguments(KT "" "PREFIX" "SOURCES;LIBS" ${ARGN})
  foreach(src IN LISTS KT_SOURCES)
    get_filename_component(name ${src} NAME_WE)
    get_filename_component(dir ${src} DIRECTORY)
    get_filename_component(folder ${dir} NAME)
    string(REGEX REPLACE "^test_" "" name ${name})
    set(exe ${KT_PREFIX}_${folder}_${name})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE kelbor_test_main GTest::gtest GTest::gmock)
    kelbor_link_whole(${exe} ${KT_LIBS})
    target_precompile_headers(${exe} REUSE_FROM kelbor_test_main)
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${exe}."
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "${KELBOR_TEST_ENV}")
  endforeach()
endfunction()
