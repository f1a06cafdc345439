#pragma once
// The key of the ".bon" music files: byte i of a ".bon" file is byte i of the MP3 plus
// key character i modulo the key's length (wrapping at 256).
#include <string_view>

inline constexpr std::string_view kMusicKey =
    "&'FNJJK/i0o7bc&Qx*CLcVG?IjEUL1zr$:'Nve0|:/"
    "NgK+]pJV'>0Xt#soBrar=.]2~,pU$j7(0-[)gDso+V;Qb'qnpJj~AGtTpYlGw;>w~bOr|G-4APrvB|@)-nAD!<E'XSy@*"
    "z'pKQUTSc`4acq~1R{kwV]N|a(@hUM}7~^7";
static_assert(kMusicKey.size() == 170);
