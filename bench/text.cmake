zivozo_add_bench(text_bench ${CMAKE_CURRENT_SOURCE_DIR}/text_bench.cpp)
