#pragma once
// RawImage lives beside UiImage.
#include "engine/ui/UiImage.h"
