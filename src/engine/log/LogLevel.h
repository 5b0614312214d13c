#pragma once

namespace Engine {

/// How serious a diagnostic line is; the text itself never carries the level.
enum class LogLevel { Info, Warning, Error };

}  // namespace Engine
