# Helpers shared by the subsystem libraries and their tests.
#
# selvano_library(NAME DEPENDS ...): a static library from every source in src/NAME/, except
#   a testing/ folder: test doubles build into libraries of their own (src/CMakeLists.txt); and a
#   modules/ folder: each of its sources is a module loaded at its first use (selvano_module).
# selvano_tests(NAME DEPENDS ...): one test program from every source in tests/NAME/,
#   each test registered with ctest, run headless with its own HOME.

set(SELVANO_RESOURCE_DIR "${CMAKE_SOURCE_DIR}/resources")
# Resources made at build time (the chart archives).
set(SELVANO_GENERATED_RESOURCES "${CMAKE_BINARY_DIR}/resources")

function(selvano_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h")
  list(FILTER sources EXCLUDE REGEX "/${name}/testing/")
  list(FILTER sources EXCLUDE REGEX "/${name}/modules/")
  if(NOT sources)
    # A subsystem without code yet: an interface library, so the layers above can name it.
    add_library(selvano_${name} INTERFACE)
    target_include_directories(selvano_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(selvano_${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(selvano_${name} STATIC ${sources})
  target_include_directories(selvano_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(selvano_${name} PUBLIC ${ARG_DEPENDS})
  target_compile_definitions(selvano_${name} PRIVATE SELVANO_SOURCE_RESOURCES="${SELVANO_RESOURCE_DIR}"
                             SELVANO_GENERATED_RESOURCES="${SELVANO_GENERATED_RESOURCES}")
endfunction()

function(selvano_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE selvano_testmain ${ARG_DEPENDS})
  if(TARGET selvano_charts)
    add_dependencies(test_${name} selvano_charts)
  endif()
  if(TARGET selvano_manual)
    add_dependencies(test_${name} selvano_manual)
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# selvano_soname(VAR PREFIX NAME): the shared-object name (e.g. "libzip.so.4") of the library NAME
#   that pkg_check_modules(PREFIX ...) found: the program loads such a library when it first uses it
#   (platform/systemlibrary.h) instead of linking it.
function(selvano_soname var prefix name)
  foreach(lib ${${prefix}_LINK_LIBRARIES})
    get_filename_component(file "${lib}" NAME)
    if(file MATCHES "^lib${name}\\.so")
      execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${lib}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
      if(NOT failed AND dump MATCHES "SONAME +([^ \n]+)")
        set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "No shared library lib${name} in ${prefix}_LINK_LIBRARIES (${${prefix}_LINK_LIBRARIES})")
endfunction()

# selvano_module(NAME SOURCE DEPENDS ...): the module "selvano-NAME.so" from SOURCE, loaded by the
#   program at its first use (platform/programmodule.h): built beside the program (app/), installed
#   into lib/selvano. It holds only SOURCE and links only DEPENDS (shared libraries), never a
#   library of the program: it is reached through its entry point's plain interface.
set(SELVANO_MODULE_DIR "${CMAKE_BINARY_DIR}/app")
function(selvano_module name source)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  add_library(selvano_module_${name} MODULE ${source})
  set_target_properties(selvano_module_${name} PROPERTIES
    OUTPUT_NAME "selvano-${name}" PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${SELVANO_MODULE_DIR}"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(selvano_module_${name} PRIVATE "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(selvano_module_${name} PRIVATE ${ARG_DEPENDS})
  target_link_options(selvano_module_${name} PRIVATE "LINKER:--as-needed")
  if(NOT SELVANO_SANITIZE AND NOT SELVANO_FUZZ)
    # Everything it uses comes from the libraries it links (the sanitizers' runtimes come with the program).
    target_link_options(selvano_module_${name} PRIVATE "LINKER:--no-undefined")
  endif()
  install(TARGETS selvano_module_${name} LIBRARY DESTINATION lib/selvano)
endfunction()
