# Writes "-soname=<NAME>.<id>.so" into the linker response file OUT, with an id that no other
# build shares (time and randomness). Run with -DNAME=<name> -DOUT=<file>.
string(TIMESTAMP stamp "%Y%m%d%H%M%S" UTC)
string(RANDOM LENGTH 12 ALPHABET "0123456789abcdefghijklmnopqrstuvwxyz" nonce)
file(WRITE ${OUT} "-soname=${NAME}.${stamp}${nonce}.so\n")
