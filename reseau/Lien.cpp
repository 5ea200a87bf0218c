#include "reseau/Lien.h"

#include "reseau/Prise.h"

#include <vector>

namespace morvane::reseau
{
namespace
{
// Deliveries posted to the message thread and not yet run, past which the
// reader stops reading: a flood of frames must not flood the host's queue.
constexpr int maxLivraisonsEnAttente = 64;
} // namespace

struct Lien::Garde
{
    explicit Garde (Lien* l) : lien (l) {}

    juce::CriticalSection verrou;
    Lien* lien;
};

class Lien::Lecteur : public juce::Thread
{
public:
    explicit Lecteur (Lien& l) : juce::Thread ("Wyx lien"), lien (l) {}
    void run() override { lien.lire(); }

private:
    Lien& lien;
};

Lien::Lien (bool callbacksSurFilMessages, std::size_t plafondCharge)
    : surFilMessages (callbacksSurFilMessages), plafond (plafondCharge)
{
}

Lien::~Lien()
{
    disconnect();
}

bool Lien::connectToSocket (const juce::String& hote, int port, int delaiMs)
{
    disconnect();
    if (port < 1 || port > 65535)
        return false;

    auto prise = std::make_unique<juce::StreamingSocket>();
    if (! prise->connect (hote, port, delaiMs))
        return false;

    // A socket joined to itself is no link: nothing is sent on it, and it is
    // dropped so that no closing wait keeps the port from a leader that
    // starts later.
    if (plateforme::relieeASoiMeme (prise->getRawSocketHandle()))
    {
        plateforme::abandonner (prise->getRawSocketHandle());
        return false;
    }

    demarrer (std::move (prise));
    return true;
}

void Lien::connectToStreamingSocket (std::unique_ptr<juce::StreamingSocket> prise)
{
    disconnect();
    if (prise != nullptr && prise->isConnected())
        demarrer (std::move (prise));
}

void Lien::demarrer (std::unique_ptr<juce::StreamingSocket> prise)
{
    {
        const std::lock_guard<std::mutex> verrou (ecriture);
        descripteur = prise->getRawSocketHandle();
        socket = std::move (prise);
        plateforme::rendreNonBloquante (descripteur);
    }
    garde = std::make_shared<Garde> (this);
    livraisonsEnAttente.store (0);
    actif.store (true);
    livrer (Evenement::fait, {});
    lecteur = std::make_unique<Lecteur> (*this);
    lecteur->startThread (juce::Thread::Priority::low);
}

void Lien::disconnect()
{
    // First no callback can start any more (one running now is waited for),
    // then the reader is woken by the shutdown and joined, then the socket
    // is closed once no writer uses it.
    if (garde != nullptr)
    {
        const juce::ScopedLock verrou (garde->verrou);
        garde->lien = nullptr;
    }

    actif.store (false);
    if (lecteur != nullptr)
    {
        lecteur->signalThreadShouldExit();
        if (descripteur >= 0)
            plateforme::couper (descripteur);
        lecteur->stopThread (delaiArretMs);
        lecteur.reset();
    }

    const std::lock_guard<std::mutex> verrou (ecriture);
    socket.reset();
    descripteur = -1;
}

bool Lien::sendMessage (const juce::MemoryBlock& charge)
{
    const auto trame = composerTrame (charge);
    const auto* o = static_cast<const char*> (trame.getData());
    const auto taille = trame.getSize();

    const std::lock_guard<std::mutex> verrou (ecriture);
    if (! actif.load() || descripteur < 0)
        return false;

    const auto debut = juce::Time::getMillisecondCounter();
    std::size_t envoyes = 0;
    while (envoyes < taille)
    {
        const auto n = plateforme::envoyer (descripteur, o + envoyes, taille - envoyes);
        if (n > 0)
        {
            envoyes += (std::size_t) n;
            continue;
        }
        if (n < 0 && ! plateforme::reessayer())
            break;

        const int reste = delaiEcritureMs - (int) (juce::Time::getMillisecondCounter() - debut);
        if (reste <= 0 || plateforme::attendre (descripteur, false, reste) < 0)
            break;
    }

    if (envoyes == taille)
        return true;

    rompre();
    return false;
}

void Lien::rompre()
{
    // The reader sees the end of the stream, or the flag at its next wait's
    // end, and reports the loss.
    actif.store (false);
    plateforme::couper (descripteur);
}

void Lien::lire()
{
    LecteurTrames decoupe (plafond);
    std::vector<juce::uint8> tampon (16384);

    // A shutdown from another thread does not wake every platform's wait
    // (Wine's): the flags are read again after each short one.
    while (! lecteur->threadShouldExit() && actif.load())
    {
        if (livraisonsEnAttente.load() >= maxLivraisonsEnAttente)
        {
            lecteur->wait (5);
            continue;
        }

        const int pret = plateforme::attendre (descripteur, true, 100);
        if (pret < 0)
            break;
        if (pret == 0)
            continue;

        const auto lus = plateforme::recevoir (descripteur, tampon.data(), tampon.size());
        if (lus < 0 && plateforme::reessayer())
            continue;
        if (lus <= 0)
            break;

        std::size_t position = 0;
        auto etat = LecteurTrames::Etat::attente;
        while (position < (std::size_t) lus && etat != LecteurTrames::Etat::erreur)
        {
            std::size_t pris = 0;
            etat = decoupe.ajouter (tampon.data() + position, (std::size_t) lus - position, &pris);
            position += pris;
            if (etat == LecteurTrames::Etat::trame)
                livrer (Evenement::message, decoupe.charge());
        }
        if (etat == LecteurTrames::Etat::erreur)
            break;
    }

    if (! lecteur->threadShouldExit())
    {
        actif.store (false);
        livrer (Evenement::perdu, {});
    }
}

void Lien::livrer (Evenement evenement, const juce::MemoryBlock& charge)
{
    auto appel = [evenement, charge] (Lien& l)
    {
        switch (evenement)
        {
            case Evenement::fait:    l.connectionMade(); break;
            case Evenement::perdu:   l.connectionLost(); break;
            case Evenement::message: l.messageReceived (charge); break;
        }
    };

    auto g = garde;
    if (! surFilMessages)
    {
        const juce::ScopedLock verrou (g->verrou);
        if (g->lien != nullptr)
            appel (*g->lien);
        return;
    }

    livraisonsEnAttente.fetch_add (1);
    const bool poste = juce::MessageManager::callAsync ([g, appel]
    {
        const juce::ScopedLock verrou (g->verrou);
        if (g->lien != nullptr)
        {
            g->lien->livraisonsEnAttente.fetch_sub (1);
            appel (*g->lien);
        }
    });
    if (! poste)
        livraisonsEnAttente.fetch_sub (1);
}
} // namespace morvane::reseau
