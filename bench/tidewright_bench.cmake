# tidewright_bench: loading a ten-slot game folder against reading its two
# files, measured in the same run.
if(NOT TARGET tidewright_fixtures)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/tests/support)
endif()
add_executable(tidewright_bench ${CMAKE_CURRENT_LIST_DIR}/tidewright_bench.cpp)
target_link_libraries(tidewright_bench PRIVATE tidewright_fixtures benchmark::benchmark)
set_target_properties(tidewright_bench PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
