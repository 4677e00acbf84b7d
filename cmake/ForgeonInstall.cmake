# The install layout (docs/install.md) and the Debian packages built from it.
#
#   bin/forgeon, sbin/forgeon-service (a daemon an administrator runs, beside its page in section 8)
#   share/forgeon/                          the assets (catalogue, pictures), found from bin/../share/forgeon
#   share/applications/<id>.desktop         the menu entry
#   share/metainfo/<id>.metainfo.xml        AppStream
#   share/icons/hicolor/<S>x<S>/apps/<id>.png
#   share/man/man1/forgeon.1.gz, share/man/man8/forgeon-service.8.gz
#   share/doc/<package>/                    copyright, changelog.Debian.gz
#   <systemd unit folder>/forgeon-service.service, <sysconfdir>/forgeon-service/forgeon-service.conf
#
# Components: "game" (the forgeon package) and "service" (the forgeon-service package).
include(GNUInstallDirs)

set(FORGEON_APP_ID org.forgeon.Forgeon)
set(FORGEON_ICON_PICTURE ${PROJECT_SOURCE_DIR}/assets/pictures/gameIcon_03.png)
set(FORGEON_ICON_SIZES 16 24 32 48 64 128 256)
set(FORGEON_MAINTAINER "Forgeon developers <maintainers@forgeon.invalid>")
# With the prefix /usr the configuration goes to /etc and the unit to Debian 12's /lib/systemd/system;
# any other prefix keeps both below it (relative, so `cmake --install --prefix` and DESTDIR apply).
# The unit names the paths of the prefix the build was configured with.
set(FORGEON_SYSCONF_DIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/forgeon-service)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(sysconf_destination ${FORGEON_SYSCONF_DIR})
  set(unit_dir_default /lib/systemd/system)
else()
  set(sysconf_destination ${CMAKE_INSTALL_SYSCONFDIR}/forgeon-service)
  set(unit_dir_default lib/systemd/system)
endif()
if(NOT FORGEON_SYSTEMD_UNIT_DIR)  # -DFORGEON_SYSTEMD_UNIT_DIR=... names another folder
  set(FORGEON_SYSTEMD_UNIT_DIR ${unit_dir_default})
endif()

set(gen ${PROJECT_BINARY_DIR}/install-files)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# Icons in every size, made from the committed picture by tools/IconSizes.cpp.
set(icon_files)
foreach(size ${FORGEON_ICON_SIZES})
  list(APPEND icon_files ${gen}/icons/${size}x${size}/apps/${FORGEON_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND forgeon_icon_sizes ${FORGEON_ICON_PICTURE} ${gen}/icons ${FORGEON_APP_ID} ${FORGEON_ICON_SIZES}
  DEPENDS forgeon_icon_sizes ${FORGEON_ICON_PICTURE}
  COMMENT "Making the application icons" VERBATIM)

# forgeon_gzip(OUT SOURCE NAME): SOURCE compressed as ${gen}/NAME.gz (gzip -9n: no name, no time,
# so the same source gives the same bytes).
function(forgeon_gzip out source name)
  set(copy ${gen}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source} VERBATIM)
  set(${out} ${copy}.gz PARENT_SCOPE)
endfunction()

forgeon_gzip(man_forgeon ${packaging}/forgeon.1 man/forgeon.1)
forgeon_gzip(man_service ${packaging}/forgeon-service.8 man/forgeon-service.8)
# The Debian revision; CI packages the same build once more with a lower one to test an upgrade.
set(FORGEON_DEB_RELEASE 1 CACHE STRING "The Debian revision of the packages")
set(changelogs)
foreach(package forgeon forgeon-service)
  set(PACKAGE ${package})
  set(VERSION ${PROJECT_VERSION}-${FORGEON_DEB_RELEASE})
  set(MAINTAINER ${FORGEON_MAINTAINER})
  configure_file(${packaging}/changelog.in ${gen}/changelog-src/${package}/changelog.Debian @ONLY)
  forgeon_gzip(changelog_${package} ${gen}/changelog-src/${package}/changelog.Debian doc/${package}/changelog.Debian)
  list(APPEND changelogs ${changelog_${package}})
endforeach()
configure_file(${packaging}/${FORGEON_APP_ID}.metainfo.xml.in ${gen}/${FORGEON_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/forgeon-service.service.in ${gen}/forgeon-service.service @ONLY)

add_custom_target(forgeon_install_files ALL DEPENDS ${icon_files} ${man_forgeon} ${man_service} ${changelogs})

# The game.
install(TARGETS forgeon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
# The application proper, which bin/forgeon becomes; private to the package, so not on PATH.
install(TARGETS forgeon-game forgeon-transfer RUNTIME DESTINATION lib/forgeon COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/forgeon COMPONENT game)
install(FILES ${packaging}/${FORGEON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${gen}/${FORGEON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(size ${FORGEON_ICON_SIZES})
  install(FILES ${gen}/icons/${size}x${size}/apps/${FORGEON_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
install(FILES ${man_forgeon} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT game)
install(FILES ${packaging}/copyright ${changelog_forgeon} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/forgeon COMPONENT game)
# What lintian reports of the package that is as intended, each with the reason.
install(FILES ${packaging}/lintian/forgeon DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT game)

# The service.
if(TARGET forgeon-service)
  install(TARGETS forgeon-service RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT service)
  install(FILES ${gen}/forgeon-service.service DESTINATION ${FORGEON_SYSTEMD_UNIT_DIR} COMPONENT service)
  install(FILES ${packaging}/forgeon-service.conf DESTINATION ${sysconf_destination} COMPONENT service)
  install(FILES ${man_service} DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT service)
  install(FILES ${packaging}/copyright ${changelog_forgeon-service} ${PROJECT_SOURCE_DIR}/service/README.md
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/forgeon-service COMPONENT service)
endif()

# Debian packages (scripts/package.sh): one per component, dependencies from dpkg-shlibdeps plus
# what the programs need at run time that no library link shows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME forgeon)
set(CPACK_PACKAGE_VENDOR "The Forgeon developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game service)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${FORGEON_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${FORGEON_DEB_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME forgeon)
# Section misc, not games: Debian keeps games in /usr/games, and forgeon is also the editor of games.
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
# xdg-open (xdg-utils) opens web pages and mail links in the desktop's programs.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils, forgeon-service")
set(CPACK_DEBIAN_GAME_DESCRIPTION "build, play and publish small first-person-shooter games
Forgeon lets a player build a small first-person-shooter game without
programming: levels in seven environments, enemies, weapons, sky, light and
fog. The player plays each level, tests the whole game as it will be released
and sends it to the maker's web service (package forgeon-service) to be built.")
set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME forgeon-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "adduser")
# forgeon is the builder the service runs for LINUX build requests; without it they stay queued.
set(CPACK_DEBIAN_SERVICE_PACKAGE_RECOMMENDS "forgeon")
set(CPACK_DEBIAN_SERVICE_DESCRIPTION "maker's web service for the Forgeon game maker
The web service Forgeon talks to: the player register, build requests, game
archive uploads, the message board and the mailer, with stand-ins for the
public lookup services. It ships a sandboxed systemd unit that runs it as its
own user, enabled and started on the first install.")
set(scripts ${gen}/debian/service)
foreach(script postinst prerm postrm)
  configure_file(${packaging}/debian/service.${script} ${scripts}/${script} COPYONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
file(WRITE ${scripts}/conffiles "${FORGEON_SYSCONF_DIR}/forgeon-service.conf\n")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA ${scripts}/postinst ${scripts}/prerm ${scripts}/postrm ${scripts}/conffiles)
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
include(CPack)
