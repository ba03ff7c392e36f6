# The workbook reader on a 32,766-row sheet (the fixture is a hand-made .xlsx written with libzip).
zivozo_add_bench(workbook_bench ${CMAKE_CURRENT_SOURCE_DIR}/workbook_bench.cpp)
target_link_libraries(workbook_bench PRIVATE PkgConfig::LIBZIP)

# The Excel import of a 32,766-row worksheet held in memory, beside the store-insert floor.
zivozo_add_bench(excel_import_bench ${CMAKE_CURRENT_SOURCE_DIR}/excel_import_bench.cpp)

# The same 32,766-note sheet as .xlsx, .xls and .ods: read, and opened and imported.
zivozo_add_bench(workbook_formats_bench ${CMAKE_CURRENT_SOURCE_DIR}/workbook_formats_bench.cpp)
target_link_libraries(workbook_formats_bench PRIVATE PkgConfig::LIBZIP)
