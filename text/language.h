// The interface's two languages.  The settings file stores them as 0 and 1;
// everywhere else they go by name.
#pragma once

enum class Language { japanese, english };
