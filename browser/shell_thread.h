#pragma once

#include <string>

// Hands a URL to the shell's "open" verb on a thread of the shell's own, never on the caller's:
// the shell starts the handler program and may wait on it, and under Wine it has been seen to end
// the thread that called it (long addresses overran its buffers, measured). Whatever it does there
// cannot stop the engine's thread. URLs are opened one at a time, in the order they came; the call
// returns at once. Any thread.
void OpenWithShellInTurn(std::wstring url);
