# Part of `cmake --install`: installs the desktop entry with the launcher's
# path under the prefix being installed to, which may differ from the one the
# build was configured with. Two installs of one build at the same moment
# take turns, so that neither copies a file the other is writing, nor the
# other's prefix.
file(READ "${KAITEL_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@KAITEL_LAUNCHER@" "${CMAKE_INSTALL_PREFIX}/${KAITEL_INSTALL_BINDIR}/kaitel32-play" entry "${entry}")
set(scratch "${KAITEL_DESKTOP_SCRATCH}/desktop-entry")
file(LOCK "${scratch}.lock" GUARD PROCESS TIMEOUT 600)
file(WRITE "${scratch}/${KAITEL_DESKTOP_NAME}" "${entry}")
file(INSTALL "${scratch}/${KAITEL_DESKTOP_NAME}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${KAITEL_INSTALL_DATADIR}/applications")
file(LOCK "${scratch}.lock" RELEASE)
