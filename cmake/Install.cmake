# What goes where under the prefix (/usr/local unless --prefix says otherwise): the one list that
# `cmake --install`, tools/install.sh (which moves the prefix's folders to the per-user places)
# and the Debian package (debian/rules installs with the prefix /usr) all follow.
set(ZESTBOX_VST3_INSTALL_DIR "lib/vst3" CACHE STRING "Folder of the VST3 bundle, under the prefix")
set(ZESTBOX_LV2_INSTALL_DIR "lib/lv2" CACHE STRING "Folder of the LV2 bundle, under the prefix")
set(ZESTBOX_VST3_PRESETS_INSTALL_DIR "share/vst3/presets" CACHE STRING
  "Folder VST3 hosts search for presets (by company and plug-in), under the prefix")

# The manual pages carry the version.
set(ZESTBOX_MANUAL_PAGES zestbox zestbox-render)
foreach(page ${ZESTBOX_MANUAL_PAGES})
  configure_file(docs/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
endforeach()
list(TRANSFORM ZESTBOX_MANUAL_PAGES REPLACE "(.+)" "${PROJECT_BINARY_DIR}/man/\\1.1")

# The plug-ins and the programs.
get_target_property(zestbox_vst3_bundle Zestbox_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
get_target_property(zestbox_lv2_bundle Zestbox_LV2 JUCE_PLUGIN_ARTEFACT_FILE)
install(DIRECTORY "${zestbox_vst3_bundle}" DESTINATION "${ZESTBOX_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${zestbox_lv2_bundle}" DESTINATION "${ZESTBOX_LV2_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${ZESTBOX_VST3_PRESETS}/" DESTINATION "${ZESTBOX_VST3_PRESETS_INSTALL_DIR}")
install(PROGRAMS $<TARGET_FILE:Zestbox_Standalone> DESTINATION bin RENAME zestbox)
install(TARGETS zestbox_render RUNTIME DESTINATION bin)

# The desktop: menu entry, icons, the software centres' description, manual pages, documents.
install(FILES resources/desktop/zestbox.desktop DESTINATION share/applications)
install(FILES resources/desktop/zestbox.png DESTINATION share/icons/hicolor/128x128/apps)
install(FILES resources/desktop/zestbox.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES resources/desktop/audio.zestbox.Zestbox.metainfo.xml DESTINATION share/metainfo)
install(FILES ${ZESTBOX_MANUAL_PAGES} DESTINATION share/man/man1)
install(FILES LICENSE README.md resources/FusionPixel12-OFL.txt DESTINATION share/doc/zestbox)
