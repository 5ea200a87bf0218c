// Windows without any graphics, as Wine is where it has no OpenGL (its null
// graphics driver, an X server without GLX): the framework gets no DXGI
// factory there, and a host must still open and close the editor.
#include "tests/vst3/AideFenetre.h"
#include "tests/commun/AideReseau.h"

namespace
{
TEST (FenetreSansAffichage, LEditeurSOuvreEtSeFerme)
{
    if (! session::sansAffichage().has_value())
        GTEST_SKIP() << "this session shows windows: the run without graphics is the headless one of tools/windows.sh";

    aide::choisirPortBase (25020);
    auto hote = fenetre::ouvrir ({ "--signal", "bruit:-14:2", "--cycles", "2" });
    ASSERT_NE (hote, nullptr) << "the host did not open the editor";
    hote->lirePendant (500);
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
    EXPECT_TRUE (hote->lignes().contains ("cycle 2")) << hote->sortie();
    EXPECT_TRUE (hote->lignes().contains ("closed")) << hote->sortie();
}
} // namespace
