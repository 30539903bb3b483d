// SPDX-License-Identifier: MIT
#pragma once

#include "platform/forms/Recording.h"
