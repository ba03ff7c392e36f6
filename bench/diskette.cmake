zivozo_add_bench(diskette_bench ${CMAKE_CURRENT_SOURCE_DIR}/diskette_bench.cpp)
