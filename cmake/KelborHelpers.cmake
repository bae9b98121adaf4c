# Shared build helpers.

# Every folder includes from the repository root ("framework/...", "topics/numbers/...") and from
# Common/ ("foundation/...", "expression/...").  What a folder may include is not limited here but
# checked by the layering test against the graph below.
set(KELBOR_INCLUDE_ROOTS ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Common)

# Warnings are errors in the program's own libraries, its executable and the tests, so their count
# stays 0.  Switching the program off here is this one line (or -DKELBOR_WERROR=OFF for one build);
# the fuzzing build is clang's, whose warnings are not held to it.
option(KELBOR_WERROR "Treat warnings as errors in the program's own targets and the tests" ON)

# kelbor_warnings_as_errors(<target>): the target's own sources, under KELBOR_WERROR.
function(kelbor_warnings_as_errors target)
  if(KELBOR_WERROR AND NOT KELBOR_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Headers every translation unit of the program pulls in; precompiled once, by the first library,
# and reused by every other one.
set(KELBOR_PCH_HEADERS
  <QtCore/QByteArray> <QtCore/QString> <QtCore/QList> <QtCore/QVector> <QtCore/QHash>
  <QtCore/QDataStream> <QtCore/QIODevice> <QtCore/QMutex> <QtGui/QFont> <QtGui/QPainter>
  <algorithm> <cstdint> <memory> <string> <vector>)

# kelbor_library(NAME <target> FOLDER <folder> [DEPENDS <libraries>...] [SOURCES <files>...]
#                [QT <modules>...] [LIBS <other libraries>...] [MOC] [NO_PCH])
#
# One static library per folder.  FOLDER is the folder it owns, from the repository root; SOURCES
# are its files (headers and forms too), relative to the calling CMakeLists.txt and sorted.  DEPENDS
# names the libraries it builds on: this is the one place the graph is written, so a library may
# include its own folder and those of its DEPENDS and theirs, and nothing else (the layering test).
# DEPENDS must be defined before, so the graph is declared bottom up and has no cycles.  QT names
# the Qt modules its own sources use, LIBS other libraries; both pass on to what builds on it.
# MOC runs moc and uic, for a folder with Q_OBJECT classes or forms.  NO_PCH leaves out the shared
# precompiled header, for a library without the Qt modules it was made with (GCC would refuse it).
#
# Static libraries hold class records that nothing references by symbol, and the linker would drop
# them; so every library is linked whole, through an interface target <target>_whole that anything
# linked with kelbor_link (and every DEPENDS) takes in its place.
function(kelbor_library)
  cmake_parse_arguments(KL "MOC;NO_PCH" "NAME;FOLDER" "DEPENDS;SOURCES;QT;LIBS" ${ARGN})
  if(NOT KL_NAME OR NOT KL_FOLDER)
    message(FATAL_ERROR "kelbor_library: NAME and FOLDER are required")
  endif()
  if(KL_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kelbor_library(${KL_NAME}): unknown arguments ${KL_UNPARSED_ARGUMENTS}")
  endif()
  set(sources "")
  foreach(source IN LISTS KL_SOURCES)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${source})
  endforeach()
  set(empty FALSE)
  if(NOT sources)
    # A folder being started has no sources yet; it still gets its target and its place.
    set(empty TRUE)
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty_${KL_NAME}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${KL_NAME} STATIC ${sources})
  kelbor_warnings_as_errors(${KL_NAME})
  target_include_directories(${KL_NAME} PUBLIC ${KELBOR_INCLUDE_ROOTS})
  foreach(dep IN LISTS KL_DEPENDS)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${KL_NAME} DEPENDS on ${dep}, which is not defined yet: "
        "libraries are declared bottom up")
    endif()
  endforeach()
  kelbor_link(${KL_NAME} PUBLIC ${KL_DEPENDS})
  foreach(module IN LISTS KL_QT)
    target_link_libraries(${KL_NAME} PUBLIC Qt5::${module})
  endforeach()
  target_link_libraries(${KL_NAME} PUBLIC ${KL_LIBS})
  # An empty folder gets no moc step: one set up before the first header exists never catches up.
  if(KL_MOC AND NOT empty)
    kelbor_use_moc(${KL_NAME})
  endif()
  get_property(pch GLOBAL PROPERTY KELBOR_PCH_TARGET)
  if(NOT KL_NO_PCH AND pch)
    target_precompile_headers(${KL_NAME} REUSE_FROM ${pch})
  elseif(NOT KL_NO_PCH)
    target_precompile_headers(${KL_NAME} PRIVATE ${KELBOR_PCH_HEADERS})
    set_property(GLOBAL PROPERTY KELBOR_PCH_TARGET ${KL_NAME})
  endif()
  add_library(${KL_NAME}_whole INTERFACE)
  target_link_libraries(${KL_NAME}_whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${KL_NAME}>")
  set_property(GLOBAL APPEND PROPERTY KELBOR_LIBRARIES ${KL_NAME})
  kelbor_graph_unit(NAME ${KL_NAME} FOLDER ${KL_FOLDER} DEPENDS ${KL_DEPENDS} SOURCES ${KL_SOURCES}
    MOC ${KL_MOC} SORTED)
endfunction()

# kelbor_link(<target> PUBLIC|PRIVATE <libraries>...): links each library whole where it has a
# <library>_whole target, as it is otherwise.
function(kelbor_link target scope)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib}_whole)
      target_link_libraries(${target} ${scope} ${lib}_whole)
    else()
      target_link_libraries(${target} ${scope} ${lib})
    endif()
  endforeach()
endfunction()

# kelbor_add_folder(<folder>): a room of the graph that may not be built yet; the folder joins the
# build once it has its CMakeLists.txt (with its kelbor_library call), and until then the layering
# test reports any source put in it.
function(kelbor_add_folder folder)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
  else()
    file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    file(RELATIVE_PATH list ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
    set_property(GLOBAL APPEND PROPERTY KELBOR_ROOMS "${here}|${list}")
  endif()
endfunction()

# The libraries (kelbor_library) whose folder is <folder> or lies below it.
function(kelbor_libraries_in out folder)
  set(found "")
  get_property(libraries GLOBAL PROPERTY KELBOR_LIBRARIES)
  foreach(lib IN LISTS libraries)
    get_property(libfolder GLOBAL PROPERTY KELBOR_UNIT_${lib}_FOLDER)
    if(libfolder STREQUAL folder OR libfolder MATCHES "^${folder}/")
      list(APPEND found ${lib})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The library whose folder holds <path> (the deepest one), or "" when none does.
function(kelbor_library_holding out path)
  set(best "")
  set(best_length -1)
  get_property(libraries GLOBAL PROPERTY KELBOR_LIBRARIES)
  foreach(lib IN LISTS libraries)
    get_property(libfolder GLOBAL PROPERTY KELBOR_UNIT_${lib}_FOLDER)
    string(LENGTH "${libfolder}" length)
    if((path STREQUAL libfolder OR path MATCHES "^${libfolder}/") AND length GREATER best_length)
      set(best ${lib})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# kelbor_graph_unit(NAME <name> FOLDER <folder> [DEPENDS <units>...] [SOURCES <files>...]
#                   [TESTS <library>] [MOC ON|OFF] [SORTED] [LIST <file>] [INCLUDE_ROOTS <dirs>...])
#
# Records a folder for the layering test: its files, and what it may use (DEPENDS and, closed at
# once, theirs; DEPENDS that are not units, such as Qt, are left out).  Libraries record themselves;
# test, benchmark and fuzz folders record what they link.  TESTS names the library a test folder
# tests, MOC whether the unit runs moc (left out, moc is not checked), SORTED that its list is
# written by hand and kept sorted.
function(kelbor_graph_unit)
  cmake_parse_arguments(KU "SORTED" "NAME;FOLDER;TESTS;MOC;LIST" "DEPENDS;SOURCES;INCLUDE_ROOTS" ${ARGN})
  set(uses "")
  foreach(dep IN LISTS KU_DEPENDS)
    get_property(known GLOBAL PROPERTY KELBOR_UNIT_${dep}_FOLDER SET)
    if(known)
      get_property(below GLOBAL PROPERTY KELBOR_UNIT_${dep}_USES)
      list(APPEND uses ${dep} ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES uses)
  set(files "")
  foreach(source IN LISTS KU_SOURCES)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    file(RELATIVE_PATH built ${CMAKE_BINARY_DIR} ${source})
    # Generated files live in the build tree and are not checked.
    if(NOT rel MATCHES "^\\.\\./" AND built MATCHES "^\\.\\./")
      list(APPEND files ${rel})
    endif()
  endforeach()
  if(NOT KU_LIST)
    file(RELATIVE_PATH KU_LIST ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
  endif()
  set(roots "")
  foreach(root IN LISTS KELBOR_INCLUDE_ROOTS KU_INCLUDE_ROOTS)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${root})
    if(rel STREQUAL "")
      set(rel ".")
    endif()
    list(APPEND roots ${rel})
  endforeach()
  set(prefix KELBOR_UNIT_${KU_NAME})
  set_property(GLOBAL PROPERTY ${prefix}_FOLDER ${KU_FOLDER})
  set_property(GLOBAL PROPERTY ${prefix}_DEPENDS ${KU_DEPENDS})
  set_property(GLOBAL PROPERTY ${prefix}_USES ${uses})
  set_property(GLOBAL PROPERTY ${prefix}_SOURCES ${files})
  set_property(GLOBAL PROPERTY ${prefix}_LIST ${KU_LIST})
  set_property(GLOBAL PROPERTY ${prefix}_ROOTS ${roots})
  set_property(GLOBAL PROPERTY ${prefix}_TESTS "${KU_TESTS}")
  set_property(GLOBAL PROPERTY ${prefix}_MOC "${KU_MOC}")
  set_property(GLOBAL PROPERTY ${prefix}_SORTED ${KU_SORTED})
  set_property(GLOBAL APPEND PROPERTY KELBOR_UNITS ${KU_NAME})
endfunction()

function(kelbor_json_array out)
  set(items "")
  foreach(item IN LISTS ARGN)
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

# Writes the graph for the layering test: <build>/layering.json.
function(kelbor_write_graph)
  cmake_parse_arguments(KG "" "" "GENERATED_DIRS" ${ARGN})
  get_property(units GLOBAL PROPERTY KELBOR_UNITS)
  set(entries "")
  foreach(unit IN LISTS units)
    set(prefix KELBOR_UNIT_${unit})
    get_property(folder GLOBAL PROPERTY ${prefix}_FOLDER)
    get_property(list GLOBAL PROPERTY ${prefix}_LIST)
    get_property(tests GLOBAL PROPERTY ${prefix}_TESTS)
    get_property(moc GLOBAL PROPERTY ${prefix}_MOC)
    get_property(sorted GLOBAL PROPERTY ${prefix}_SORTED)
    foreach(key DEPENDS USES SOURCES ROOTS)
      get_property(values GLOBAL PROPERTY ${prefix}_${key})
      kelbor_json_array(${key} ${values})
    endforeach()
    set(entry "    {\"name\": \"${unit}\", \"folder\": \"${folder}\", \"list\": \"${list}\",\n")
    string(APPEND entry "     \"depends\": ${DEPENDS}, \"uses\": ${USES},\n")
    string(APPEND entry "     \"include_roots\": ${ROOTS},\n")
    if(tests)
      string(APPEND entry "     \"tests\": \"${tests}\",\n")
    endif()
    if(moc)
      string(APPEND entry "     \"moc\": true,\n")
    elseif(DEFINED moc AND NOT moc STREQUAL "")
      string(APPEND entry "     \"moc\": false,\n")
    endif()
    if(sorted)
      string(APPEND entry "     \"sorted\": true,\n")
    endif()
    string(APPEND entry "     \"sources\": ${SOURCES}}")
    list(APPEND entries "${entry}")
  endforeach()
  string(REPLACE ";" ",\n" entries "${entries}")
  set(rooms "")
  get_property(room_entries GLOBAL PROPERTY KELBOR_ROOMS)
  foreach(room IN LISTS room_entries)
    string(REPLACE "|" ";" parts "${room}")
    list(GET parts 0 folder)
    list(GET parts 1 list)
    list(APPEND rooms "    {\"folder\": \"${folder}\", \"list\": \"${list}\"}")
  endforeach()
  string(REPLACE ";" ",\n" rooms "${rooms}")
  kelbor_json_array(generated ${KG_GENERATED_DIRS})
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layering.json CONTENT
"{\n  \"source_dir\": \"${CMAKE_SOURCE_DIR}\",\n  \"generated_dirs\": ${generated},\n  \"units\": [\n${entries}\n  ],\n  \"rooms\": [\n${rooms}\n  ]\n}\n")
endfunction()

# Moc and uic cost a compile per target even when they find nothing, so only targets that hold
# Q_OBJECT classes or designer forms turn them on (kelbor_library's MOC).
# Moc's step keeps a timestamp and does not look at headers added to a source list later, so a new
# Q_OBJECT header would go unmocced in an existing build (missing vtables at link time); when the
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

# One GoogleTest executable per test folder (tests/<folder> mirrors the source tree) and one ctest
# entry for it, or SHARDS entries: a sanitized process start costs about a second, so cases share
# one process.  The executable still names every failing case.  LIBS are what it links; the
# layering test holds the folder's includes to them.  COST is the folder's seconds on one core.
function(kelbor_add_test_folder)
  cmake_parse_arguments(KT "" "NAME;FOLDER;TESTS;SHARDS;COST" "SOURCES;HEADERS;LIBS" ${ARGN})
  if(NOT KT_SOURCES)
    return()
  endif()
  set(exe test_${KT_NAME})
  add_executable(${exe} ${KT_SOURCES})
  kelbor_warnings_as_errors(${exe})
  target_link_libraries(${exe} PRIVATE GTest::gtest GTest::gmock)
  kelbor_link(${exe} PRIVATE ${KT_LIBS})
  target_precompile_headers(${exe} REUSE_FROM kelbor_test_main)
  target_compile_options(${exe} PRIVATE ${KELBOR_TEST_COMPILE_OPTIONS})
  # Test files share most of what they instantiate (GoogleTest, Qt's containers, the helpers of
  # their folder), and compiling them in batches makes that once per batch instead of once a file.
  # A test file keeps its helpers to itself, in a namespace named after the file.
  if(KELBOR_UNITY_TESTS)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KELBOR_UNITY_TESTS_BATCH})
  endif()
  # A folder whose cases take long is run as several entries, each a GoogleTest shard (every case
  # runs in exactly one of them), so no entry holds up a small machine; COST, its seconds on one
  # core, lets ctest start the longest first.
  if(NOT KT_SHARDS)
    set(KT_SHARDS 1)
  endif()
  math(EXPR last "${KT_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(entry ${KT_NAME})
    set(env ${KELBOR_TEST_ENV})
    if(KT_SHARDS GREATER 1)
      math(EXPR number "${shard} + 1")
      set(entry ${KT_NAME}_${number})
      list(APPEND env GTEST_TOTAL_SHARDS=${KT_SHARDS} GTEST_SHARD_INDEX=${shard})
    endif()
    add_test(NAME ${entry} COMMAND ${exe} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${env}")
    if(KT_COST)
      math(EXPR cost "${KT_COST} / ${KT_SHARDS}")
      set_tests_properties(${entry} PROPERTIES COST ${cost})
    endif()
  endforeach()
  kelbor_graph_unit(NAME ${exe} FOLDER ${KT_FOLDER} DEPENDS ${KT_LIBS} SOURCES ${KT_SOURCES} ${KT_HEADERS}
    TESTS ${KT_TESTS} LIST "tests/CMakeLists.txt (a test folder builds its test_*.cpp)"
    INCLUDE_ROOTS ${KELBOR_TEST_INCLUDE_ROOTS})
endfunction()
