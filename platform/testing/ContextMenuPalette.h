#pragma once
// The five colours of the tree view's context menu, as tests expect to see
// them drawn: text, background, greyed text, the highlight's fill and its
// frame.

#include "platform/base/WinTypes.h"

inline constexpr COLORREF kMenuText = 0x242446;
inline constexpr COLORREF kMenuBackground = 0xF9F9FD;
inline constexpr COLORREF kMenuDisabledText = 0x6060AC;
inline constexpr COLORREF kMenuSelectionFill = 0xEAEAF4;
inline constexpr COLORREF kMenuFrame = 0x6D6DB6;
