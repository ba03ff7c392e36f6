# The workbook reader on a 32,766-row sheet (the fixture is a hand-made .xlsx written with libzip).
zivozo_add_bench(workbook_bench ${CMAKE_CURRENT_SOURCE_DIR}/workbook_bench.cpp)
target_link_libraries(workbook_bench PRIVATE PkgConfig::LIBZIP)
