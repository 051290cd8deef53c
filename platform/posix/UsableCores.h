#pragma once

// The cores this process may run on: fewer than the machine's when it is pinned to some of them
// (taskset) or confined to a share of them.
unsigned UsableCores();
