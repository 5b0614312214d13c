// What the worlds of this test program contain.

#include "TestSetup.h"
#include "bot/BotSetup.h"

void SetUpTestProgram() { Lumo::Bot::SetUpBotProgram(); }
