# Read by cpack before it makes a package: a Debian package of the games
# section must carry its programs in /usr/games, which only a build
# configured for it installs.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_KAITEL_BINDIR STREQUAL "games")
  message(FATAL_ERROR "The Debian package is made from a build configured with -DCMAKE_INSTALL_BINDIR=games "
    "(this one installs the programs into ${CPACK_KAITEL_BINDIR}/); see the README, Installing.")
endif()
