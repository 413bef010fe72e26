#pragma once
// What a read from a link came to: a reply, nothing yet, or a link that is gone (a pulled bridge,
// a hung-up port). Only "gone" ends a session at once; a time-out may be a slow board.
enum class ReadResult {
    Data,
    TimedOut,
    Gone,
};
