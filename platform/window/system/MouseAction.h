#pragma once
// What a toolkit mouse event did, as the input dispatch and the scroll bar
// tracking both name it.

namespace detail {

enum class MouseAction { Press, Release, DoubleClick, Move };

}  // namespace detail
