#include "editor/widgets/Ecran.h"

void ConsoleEditor::rafraichirEcran()
{
}
