// The built Wyx.vst3 playing in the test host, its editor open, with no leader
// listening, in a private network namespace whose outgoing connections get
// their own ends among the member's six ports only: there a connect to a port
// nobody listens on may be joined to itself. The instance must hold no socket
// joined to itself and show no link; a leader started afterwards on the base
// port gets it as a member.
#include "processor/ConsoleProcessor.h"
#include "reseau/Protocole.h"
#include "tests/commun/EspaceReseau.h"
#include "tests/vst3/AideFenetre.h"
#include "tests/vst3/RelaisAffichage.h"
#include "tests/commun/AideReseau.h"

#include <iostream>
#include <map>

namespace
{
using fenetre::EnFenetre;

// The status box's last line, which ends with the link while there is one.
const juce::Rectangle<int> zoneLigneLien { 320, 698, 360, 30 };

// The in-process editor, unlinked and linked, as the host prepares the
// plug-in, and the pixels of that line that differ between the two.
struct RendusLien
{
    juce::Image seul, relie;
    int ecart = 0;
};

RendusLien rendusLien()
{
    ConsoleProcessor p;
    p.membre.stopThread (3000);
    fenetre::preparerCommeLHote (p);
    RendusLien r;
    r.seul = fenetre::rendre (p);
    p.membre.connecte.store (true);
    r.relie = fenetre::rendre (p);
    p.membre.connecte.store (false);
    r.ecart = fenetre::pixelsDifferents (r.seul, r.relie, zoneLigneLien, 24);
    return r;
}

// Whether the window's status line shows the link: it looks like one of the
// two renders (none when like neither).
std::optional<bool> montreLeLien (const juce::Image& capture, const RendusLien& r)
{
    const int versSeul = fenetre::pixelsDifferents (capture, r.seul, zoneLigneLien, 24);
    const int versRelie = fenetre::pixelsDifferents (capture, r.relie, zoneLigneLien, 24);
    if (std::min (versSeul, versRelie) > r.ecart / 4)
        return std::nullopt;
    return versRelie < versSeul;
}

// What the namespace's sockets did while watched: each socket seen, once, in
// order; the sockets joined to themselves that were seen, and the longest
// time one of them was seen held.
struct ReleveDesPrises
{
    juce::StringArray vues;
    int boucles = 0;
    double boucleTenueMs = 0.0;
};

void surveiller (const EspaceReseau& espace, int ms, ReleveDesPrises& r, std::map<juce::String, double>& premieresVues)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + ms;
    for (auto t = juce::Time::getMillisecondCounterHiRes(); t < fin; t = juce::Time::getMillisecondCounterHiRes())
    {
        for (const auto& s : espace.prises())
        {
            r.vues.addIfNotAlreadyThere (s.texte());
            if (! s.bouclee())
                continue;
            // One socket is one inode while a process holds it; its wait
            // after the close has none, and is one entry too.
            const auto cle = s.texte() + " #" + juce::String (s.inode);
            const auto [vue, nouvelle] = premieresVues.emplace (cle, t);
            r.boucles += nouvelle ? 1 : 0;
            r.boucleTenueMs = std::max (r.boucleTenueMs, t - vue->second);
        }
        juce::Thread::sleep (10);
    }
}

void imprimer (const char* titre, const juce::StringArray& prises)
{
    std::cout << titre << "\n";
    for (const auto& p : prises)
        std::cout << "  " << p << "\n";
    if (prises.isEmpty())
        std::cout << "  (none)\n";
    std::cout << std::flush;
}

TEST_F (EnFenetre, SansChefNiBoucleNiLienPuisLeChefLaTrouve)
{
    const auto rendus = rendusLien();
    ASSERT_GT (rendus.ecart, 40) << "the link hardly shows in the status line";

    // The host and the leader read the ports from the environment.
    const int base = morvane::reseau::portParDefaut;
    aide::definirVariable ("MORVANE_PORT_ESSAI", juce::String (base).toRawUTF8());
    fenetre::RelaisAffichage affichage;
    EspaceReseau espace (base, base + morvane::reseau::nbPorts - 1);
    if (! espace.pret())
        GTEST_SKIP() << espace.raison;
    ASSERT_TRUE (affichage.ouvrirIci()) << affichage.raison;

    auto hote = fenetre::ouvrir ({ "--signal", "sinus:440:-12:4" });
    ASSERT_NE (hote, nullptr);

    // Four series of tries of the six ports, each watched to its end, and
    // what the window shows after each.
    ReleveDesPrises sansChef;
    std::map<juce::String, double> premieresVues;
    for (int serie = 0; serie < 4; ++serie)
    {
        surveiller (espace, 2300, sansChef, premieresVues);
        const auto capture = fenetre::capturer (*hote, "sans-chef-" + juce::String (serie));
        const auto lien = montreLeLien (capture, rendus);
        ASSERT_TRUE (lien.has_value()) << "the window's status line is like neither render";
        EXPECT_FALSE (*lien) << "the editor shows a link while no leader listens";
        if (lien.value_or (true))
            fenetre::garder (capture, "lien-sans-chef");
    }
    imprimer ("sockets seen with no leader listening:", sansChef.vues);
    std::cout << "sockets joined to themselves seen: " << sansChef.boucles << ", held at most "
              << sansChef.boucleTenueMs << " ms; connects " << espace.compteur ("Tcp", "ActiveOpens") << ", refused "
              << espace.compteur ("Tcp", "AttemptFails") << ", established then reset "
              << espace.compteur ("Tcp", "EstabResets") << ", segments of data sent "
              << espace.compteur ("TcpExt", "TCPOrigDataSent") << std::endl;
    EXPECT_EQ (sansChef.boucleTenueMs, 0.0) << "a socket joined to itself is held";

    // The leader can listen on the base port and gets the instance.
    fenetre::Programme chef ({ WYX_CHEF_CHEMIN, "--port", juce::String (base), "--sans-mesures" });
    ASSERT_TRUE (chef.lance());
    ASSERT_TRUE (chef.attendre ("+ membre 1", 8000).has_value()) << chef.sortie();
    EXPECT_TRUE (chef.sortie().contains (juce::String::fromUTF8 ("à l'écoute sur 127.0.0.1:") + juce::String (base)))
        << chef.sortie();
    const auto bonjour = chef.attendre ("[1] {\"type\": \"bonjour\"");
    ASSERT_TRUE (bonjour.has_value()) << chef.sortie();
    EXPECT_TRUE (bonjour->contains ("\"plugin\": \"Wyx\"")) << *bonjour;

    // Now the window shows the link.
    bool relie = false;
    for (int essai = 0; essai < 10 && ! relie; ++essai)
    {
        juce::Thread::sleep (200);
        relie = montreLeLien (fenetre::capturer (*hote, "avec-chef"), rendus).value_or (false);
    }
    EXPECT_TRUE (relie) << "the editor does not show the link to the leader";

    juce::StringArray avecChef;
    int versLeChef = 0;
    for (const auto& s : espace.prises())
    {
        avecChef.add (s.texte());
        EXPECT_FALSE (s.bouclee()) << s.texte();
        versLeChef += s.distante == "127.0.0.1:" + juce::String (base) && s.etat == "ESTABLISHED" ? 1 : 0;
    }
    imprimer ("sockets once the leader has the instance:", avecChef);
    EXPECT_EQ (versLeChef, 1);

    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
    EXPECT_EQ (chef.terminer ("quitter"), 0) << chef.sortie();
}
} // namespace
