#pragma once
// Value semantics (variants, conversions, rounding, dates, texts, formats)
// in one include.
#include "platform/vb/Collection.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
