# kqdql_add_wasm_tests(PACKAGE_DIR PLAYGROUND_DIR): registers the tests of
# the JavaScript package in PACKAGE_DIR, each file of test/package under
# node's test runner, and the playground's test in a real Chromium over
# PLAYGROUND_DIR. What is missing to run a test makes it skipped, with the
# reason in its output.
set(KQDQL_WASM_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# A test that only says why it did not run, and counts as skipped.
function(kqdql_add_skipped_test name reason)
  add_test(NAME "${name}" COMMAND "${CMAKE_COMMAND}" -E echo "${name} skipped: ${reason}")
  set_tests_properties("${name}" PROPERTIES SKIP_REGULAR_EXPRESSION " skipped: ")
endfunction()

function(kqdql_add_wasm_tests package_dir playground_dir)
  find_program(KQDQL_NODE NAMES node nodejs)
  find_program(KQDQL_NPM NAMES npm)
  set(KQDQL_CHROMIUM "" CACHE FILEPATH "The Chromium (or Chrome) that runs the playground's test")
  if(NOT KQDQL_CHROMIUM)
    find_program(kqdql_chromium NAMES chromium chromium-browser google-chrome-stable google-chrome)
    set(KQDQL_CHROMIUM "${kqdql_chromium}")
  endif()

  set(environment "KQDQL_PACKAGE_DIR=${package_dir}")
  if(TARGET kqdql_cli)
    list(APPEND environment "KQDQL_TOOL=$<TARGET_FILE:kqdql_cli>")
  endif()
  if(KQDQL_NPM)
    list(APPEND environment "KQDQL_NPM=${KQDQL_NPM}")
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${KQDQL_WASM_SOURCE_DIR}/test/package/*.test.mjs")
  foreach(test IN LISTS tests)
    get_filename_component(name "${test}" NAME)
    string(REPLACE ".test.mjs" "" name "${name}")
    if(KQDQL_NODE)
      add_test(NAME "wasm.package.${name}" COMMAND "${KQDQL_NODE}" --test "${test}")
      set_tests_properties("wasm.package.${name}" PROPERTIES ENVIRONMENT "${environment}")
    else()
      kqdql_add_skipped_test("wasm.package.${name}" "node not found (apt-get install nodejs)")
    endif()
  endforeach()

  if(playground_dir STREQUAL "")
    return()
  endif()
  # The browser test runs from a folder of the build tree, where npm puts
  # the driver it needs, at the version the lock file holds.
  if(NOT KQDQL_NODE OR NOT KQDQL_NPM)
    kqdql_add_skipped_test(wasm.playground "node or npm not found (apt-get install nodejs npm)")
    return()
  endif()
  if(NOT KQDQL_CHROMIUM)
    kqdql_add_skipped_test(wasm.playground
                           "chromium not found (apt-get install chromium, or set KQDQL_CHROMIUM)")
    return()
  endif()
  set(browser "${CMAKE_CURRENT_BINARY_DIR}/browser-test")
  foreach(file package.json package-lock.json playground.test.mjs)
    configure_file("${KQDQL_WASM_SOURCE_DIR}/test/browser/${file}" "${browser}/${file}" COPYONLY)
  endforeach()
  add_test(NAME wasm.playground.driver COMMAND "${KQDQL_NPM}" ci --no-audit --no-fund
                                               --prefer-offline WORKING_DIRECTORY "${browser}")
  set_tests_properties(wasm.playground.driver PROPERTIES FIXTURES_SETUP kqdql_browser_driver)
  add_test(NAME wasm.playground COMMAND "${KQDQL_NODE}" --test playground.test.mjs
           WORKING_DIRECTORY "${browser}")
  set_tests_properties(
    wasm.playground
    PROPERTIES FIXTURES_REQUIRED kqdql_browser_driver
               ENVIRONMENT
               "KQDQL_PLAYGROUND_DIR=${playground_dir};KQDQL_CHROMIUM=${KQDQL_CHROMIUM};KQDQL_ARTEFACTS=${browser}/artefacts")
endfunction()
