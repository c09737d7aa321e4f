// The error of a call that would enter .NET in a child of a fork (see
// fork_guard.h): RuntimeError with the one text that names the way out.
#pragma once

void raise_forked_runtime_error();
