# The scenario lexer under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
# Included by fuzz/CMakeLists.txt; builds only with clang and KV8_FUZZ=ON. The lexer and the
# number parser are compiled into the target itself, so they carry the fuzzer's coverage
# instrumentation whatever flags the rest of the build uses.
#
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKV8_FUZZ=ON
#   cmake --build build-fuzz --target kv8_fuzz_scenario_lexer
#   build-fuzz/fuzz/kv8_fuzz_scenario_lexer -max_total_time=600 NEW_DIR fuzz/corpus/scenario-lexer
#
# New inputs go to the first folder given, so name a folder of your own before the seeds.
if(NOT KV8_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()

set(kv8_fuzz_scenario_lexer_flags -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_executable(kv8_fuzz_scenario_lexer
  ${CMAKE_CURRENT_LIST_DIR}/ScenarioLexerFuzz.cpp
  ${PROJECT_SOURCE_DIR}/src/scenario/ScenarioLexer.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/NumberText.cpp
)
target_include_directories(kv8_fuzz_scenario_lexer PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(kv8_fuzz_scenario_lexer PRIVATE -Wall -Wextra -Wpedantic
                       ${kv8_fuzz_scenario_lexer_flags})
target_link_options(kv8_fuzz_scenario_lexer PRIVATE ${kv8_fuzz_scenario_lexer_flags})

# A short fixed run over the seeds, as a test; its new inputs stay in the build folder.
if(BUILD_TESTING)
  set(kv8_fuzz_scenario_lexer_work ${CMAKE_CURRENT_BINARY_DIR}/scenario-lexer-corpus)
  file(MAKE_DIRECTORY ${kv8_fuzz_scenario_lexer_work})
  add_test(NAME fuzz.scenario_lexer
           COMMAND kv8_fuzz_scenario_lexer -runs=5000 -seed=1 -max_len=4096
                   ${kv8_fuzz_scenario_lexer_work} ${CMAKE_CURRENT_LIST_DIR}/corpus/scenario-lexer)
endif()
