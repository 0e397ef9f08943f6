# The Debian package (scripts/package.sh): the programs, the sample forms, the menu entry, icons,
# AppStream metainfo, manual pages and the documents; `cpack -G DEB` in the build folder writes
# tobaro-rh_<version>_amd64.deb there.
set(package_dir ${CMAKE_SOURCE_DIR}/packaging)
set(package_out ${CMAKE_BINARY_DIR}/packaging)
set(doc_dir share/doc/tobaro-rh)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS Tobaro_RH tobaro-print RUNTIME DESTINATION bin)
# The forms folder as the build lays it out beside the program: the list and what its lines name.
# The list goes in UTF-8 with a byte-order mark, which the program reads as well as Shift_JIS and
# which is what a Debian system expects of its text files.
install(FILES ${sample_form_files} ${package_out}/DirList.txt DESTINATION share/tobaro-rh/forms)
# The postcode index, where the programs look for it from /usr/bin (../share/tobaro-rh/postcodes).
install(FILES ${CMAKE_SOURCE_DIR}/postcodes/postcode.idx DESTINATION share/tobaro-rh/postcodes)
install(FILES ${CMAKE_SOURCE_DIR}/forms/sample-receipt.csv ${CMAKE_SOURCE_DIR}/forms/sample-delivery.csv
  DESTINATION ${doc_dir}/examples)
# The watched folder as a service of the user's own systemd, and a sample of its settings.
install(FILES ${package_dir}/tobaro-print-watch.service DESTINATION lib/systemd/user)
install(FILES ${package_dir}/watch.conf DESTINATION ${doc_dir}/examples)
install(FILES ${package_dir}/jp.tobaro.TobaroRH.desktop DESTINATION share/applications)
install(FILES ${package_dir}/jp.tobaro.TobaroRH.metainfo.xml DESTINATION share/metainfo)
install(FILES ${package_dir}/icons/tobaro-rh.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${package_dir}/copyright DESTINATION ${doc_dir})

# Made at build time: the paper list in UTF-8, the PNG icons from the scalable one, the manual
# pages and the changelog compressed as Debian keeps them.
find_program(RSVG_CONVERT rsvg-convert)
find_program(GZIP gzip REQUIRED)
set(package_outputs ${package_out}/DirList.txt)
find_program(ICONV iconv REQUIRED)
add_custom_command(OUTPUT ${package_out}/DirList.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_out}
  COMMAND sh -c "printf '\\357\\273\\277' > \"$2\" && ${ICONV} -f CP932 -t UTF-8 \"$1\" >> \"$2\"" sh
          ${CMAKE_SOURCE_DIR}/forms/DirList.txt ${package_out}/DirList.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/forms/DirList.txt VERBATIM)
foreach(size 16 24 32 48 64 128 256)
  set(png ${package_out}/icons/${size}x${size}/tobaro-rh.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_out}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${package_dir}/icons/tobaro-rh.svg
    DEPENDS ${package_dir}/icons/tobaro-rh.svg VERBATIM)
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  list(APPEND package_outputs ${png})
endforeach()
foreach(page tobaro-print.1 Tobaro_RH.1 changelog)
  set(compressed ${package_out}/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_out}
    COMMAND sh -c "${GZIP} -9n < \"$1\" > \"$2\"" sh ${package_dir}/${page} ${compressed}
    DEPENDS ${package_dir}/${page} VERBATIM)
  list(APPEND package_outputs ${compressed})
endforeach()
install(FILES ${package_out}/tobaro-print.1.gz ${package_out}/Tobaro_RH.1.gz DESTINATION share/man/man1)
install(FILES ${package_out}/changelog.gz DESTINATION ${doc_dir})
add_custom_target(package_files DEPENDS ${package_outputs})

# cpack installs only what scripts/package.sh has built, never the whole build with the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobaro-rh)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Tobaro_RH maintainers <maintainers@users.noreply.c-seed-04a754c6.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs need at run time without linking it: Qt's platform plugins and translations,
# the Japanese fonts the slips are printed in, and the SQLite driver of Qt SQL.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic, fonts-ipafont-mincho, libqt6sql6-sqlite")
# A shop whose counters share one issue ledger on a PostgreSQL server needs Qt SQL's driver for it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
# CPack indents the lines after the first and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "print receipts and delivery slips onto pre-printed forms
Tobaro_RH fills in receipts and delivery slips and prints the data onto
pre-printed paper forms, above all on 180-dpi dot-matrix passbook printers.
A preview shows the data on a scan of the form before it is printed. A new
paper form needs only a scan and a layout file.

The command tobaro-print prints many slips from CSV files or saved slips at
once: on a CUPS printer, into one PDF file or as JPEG previews.")
include(CPack)
