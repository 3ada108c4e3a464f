# Pictarium benchmarks: the late-bound call against the direct call and
# against decoding one picture, and the memory of one and of six controls.
# Both find the picture library beside themselves, as the editor does.
if(TARGET pictarium AND TARGET tidewright_platform)
  add_executable(pictarium_bench pictarium_bench.cpp)
  target_link_libraries(pictarium_bench PRIVATE
    tidewright_platform Qt6::Widgets benchmark::benchmark)
  add_dependencies(pictarium_bench pictarium)

  add_executable(pictarium_bench_memory pictarium_bench_memory.cpp)
  target_link_libraries(pictarium_bench_memory PRIVATE tidewright_platform Qt6::Widgets)
  add_dependencies(pictarium_bench_memory pictarium)
endif()
