/* SPDX-FileCopyrightText: 2026 The Borin developers
   SPDX-License-Identifier: Zlib */
/* GNUstep's headers look for libobjc2's blocks runtime when the compiler has blocks; on GCC's
   runtime the blocks come from libBlocksRuntime instead. */
#include <Block.h>
