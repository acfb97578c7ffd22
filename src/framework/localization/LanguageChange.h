#pragma once
// What Localization::OnLanguageChanged calls after every change of language.

#include <functional>

#include "framework/localization/LanguageEnum.h"

namespace yondo {

using LanguageChange = std::function<void(LanguageEnum old, LanguageEnum newer)>;

}  // namespace yondo
