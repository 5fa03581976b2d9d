# tolvane_embed_page(<target> <page-dir> [KEYS <key>...] [DEPENDS <target-or-file>...])
#
# Creates the static library <target> holding every file under <page-dir>, Brotli-compressed,
# behind tolvane::embedded_assets() (shell/assets/embedded_assets.h). It is regenerated when a
# file under <page-dir> changes, appears or disappears. With KEYS, the build fails unless the
# files carry exactly those keys ("/index.html", ...). DEPENDS names what produces the folder.
function(tolvane_embed_page target page_dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "KEYS;DEPENDS")
  cmake_path(ABSOLUTE_PATH page_dir BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
  # CONFIGURE_DEPENDS re-runs the glob at build time, so added or removed files are noticed.
  file(GLOB_RECURSE page_files CONFIGURE_DEPENDS "${page_dir}/*")
  set(expect_args)
  foreach(key IN LISTS arg_KEYS)
    list(APPEND expect_args --expect-key "${key}")
  endforeach()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_embed/${target}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/${target}_embed"
    COMMAND tolvane-pack-assets ${expect_args} "${page_dir}" "${out}"
    DEPENDS tolvane-pack-assets ${page_files} ${arg_DEPENDS}
    COMMENT "Packing ${page_dir} into ${target}"
    VERBATIM)
  add_library(${target} STATIC "${out}")
  target_link_libraries(${target} PUBLIC tolvane_assets_core)
endfunction()

# tolvane_embed_raw(<target> <symbol> <file>)
#
# Creates the static library <target> defining `const std::span<const std::uint8_t, N> <symbol>`
# over <file>'s bytes, uncompressed; <symbol> may be qualified ("tolvane::default_icon").
# Include "<target>.h" for the declaration.
function(tolvane_embed_raw target symbol file)
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_embed")
  add_custom_command(
    OUTPUT "${dir}/${target}.cpp" "${dir}/${target}.h"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
    COMMAND tolvane-pack-assets --raw "${symbol}" "${file}" "${dir}/${target}.cpp" "${dir}/${target}.h"
    DEPENDS tolvane-pack-assets "${file}"
    COMMENT "Embedding ${file} as ${symbol}"
    VERBATIM)
  add_library(${target} STATIC "${dir}/${target}.cpp" "${dir}/${target}.h")
  target_include_directories(${target} PUBLIC "${dir}")
endfunction()
