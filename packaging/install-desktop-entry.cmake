# Run by `cmake --install`: writes the desktop entry with the launcher's path
# under the prefix being installed to, which may differ from the one the
# build was configured with.
file(READ "${TEMPLATE}" entry)
string(REPLACE "@KAITEL_LAUNCHER@" "${PREFIX}/${BINDIR}/kaitel32-play" entry "${entry}")
file(WRITE "${OUTPUT}" "${entry}")
