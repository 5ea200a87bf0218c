#include "reseau/Membre.h"

#include "reseau/Protocole.h"

#include <cfloat>
#include <cmath>
#include <optional>

namespace morvane::reseau
{
namespace
{
constexpr int delaiConnexionMs = 250;
constexpr int attenteConnecteMs = 250;
constexpr int attenteRechercheMs = 2000;

// A "regler" value as the setters take it: only a JSON number is a value.
// None for anything else (a missing key, null, a boolean, a text, even one
// reading as a number, an array, an object) and for a number that is not
// finite. A finite value beyond the single-precision range is saturated,
// then limited by the setter.
std::optional<float> nombreFini (const juce::var& v)
{
    if (! (v.isInt() || v.isInt64() || v.isDouble()))
        return std::nullopt;
    const auto d = (double) v;
    if (! std::isfinite (d))
        return std::nullopt;
    return (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, d);
}
} // namespace

Membre::Membre (const juce::String& pluginNom, const juce::String& roleNom, const juce::String& versionNom)
    : juce::Thread ("Reseau Morvane"),
      plugin (pluginNom),
      role (roleNom),
      version (versionNom),
      id (juce::Uuid().toString())
{
}

Membre::~Membre()
{
    signalThreadShouldExit();
    notify();
    stopThread (3000);

    std::unique_ptr<Connexion> fermee;
    {
        const std::lock_guard<std::mutex> garde (verrou);
        fermee = std::move (connexion);
    }
}

void Membre::run()
{
    while (! threadShouldExit())
    {
        if (connecte.load())
        {
            // A link that died before its loss reached the message thread
            // (or while that thread is busy) is caught here.
            if (! lienActif())
            {
                connecte.store (false);
                continue;
            }
            transmettreFile();
            publierParametres();
            wait (attenteConnecteMs);
            continue;
        }

        chercher();
        wait (connecte.load() ? attenteConnecteMs : attenteRechercheMs);
    }
}

void Membre::chercher()
{
    const int base = portBase();
    for (int rang = 0; rang < nbPorts && ! threadShouldExit(); ++rang)
    {
        auto nouvelle = std::make_unique<Connexion> (*this);
        if (! nouvelle->connectToSocket ("127.0.0.1", portEssai (base, rang), delaiConnexionMs))
            continue;

        // The previous link is closed after the lock is released.
        std::unique_ptr<Connexion> ancienne;
        {
            const std::lock_guard<std::mutex> garde (verrou);
            ancienne = std::move (connexion);
            connexion = std::move (nouvelle);
            fileEnvoi.clear();
            connecte.store (true);
        }
        dernierEnvoi.clear();
        break;
    }

    if (connecte.load())
    {
        const auto bonjour = composerBonjour();
        dernierEnvoi = texteJson (bonjour.getProperty ("parametres", {}));
        transmettre (ecrireJson (bonjour));
        return;
    }

    std::unique_ptr<Connexion> perdue;
    {
        const std::lock_guard<std::mutex> garde (verrou);
        perdue = std::move (connexion);
    }
}

bool Membre::lienActif()
{
    const std::lock_guard<std::mutex> garde (verrou);
    return connexion != nullptr && connexion->isConnected();
}

void Membre::publierParametres()
{
    if (! lireParametres)
        return;

    const auto liste = lireParametres();
    const auto texte = texteJson (liste);
    if (texte == dernierEnvoi)
        return;

    dernierEnvoi = texte;
    transmettre (ecrireJson (construireObjet ({ { "type", "parametres" }, { "parametres", liste } })));
}

void Membre::envoyer (const juce::var& message)
{
    auto charge = ecrireJson (message);
    {
        const std::lock_guard<std::mutex> garde (verrou);
        if (connexion == nullptr || ! connecte.load())
            return;
        // Behind a leader that stopped reading the oldest message is lost,
        // as a message whose sending fails is.
        if (fileEnvoi.size() >= fileEnvoiMax)
            fileEnvoi.erase (fileEnvoi.begin());
        fileEnvoi.push_back (std::move (charge));
    }
    notify();
}

void Membre::transmettreFile()
{
    std::vector<juce::MemoryBlock> file;
    {
        const std::lock_guard<std::mutex> garde (verrou);
        file.swap (fileEnvoi);
    }
    for (const auto& charge : file)
        transmettre (charge);
}

void Membre::transmettre (const juce::MemoryBlock& charge)
{
    // Only this thread replaces the link, so it writes without the lock: a
    // write that waits for a stalled leader holds up no other thread.
    if (connexion != nullptr && connecte.load())
        connexion->sendMessage (charge);
}

void Membre::changerPiste (const juce::String& nom)
{
    {
        const std::lock_guard<std::mutex> garde (verrou);
        if (nom == piste)
            return;
        piste = nom;
    }
    envoyer (construireObjet ({ { "type", "piste" }, { "piste", nom } }));
}

juce::var Membre::composerBonjour()
{
    juce::String nomPiste;
    {
        const std::lock_guard<std::mutex> garde (verrou);
        nomPiste = piste;
    }
    return construireObjet ({ { "type", "bonjour" },
                              { "id", id },
                              { "plugin", plugin },
                              { "role", role },
                              { "version", version },
                              { "piste", nomPiste },
                              { "logiciel", logiciel },
                              { "parametres", lireParametres ? lireParametres() : juce::var (juce::Array<juce::var>()) } });
}

void Membre::traiterMessage (const juce::var& message)
{
    const auto type = typeMessage (message);
    if (type == "regler")
        regler (message);
    else if (type != "bienvenue" && surMessage)
        surMessage (message);
}

void Membre::regler (const juce::var& message)
{
    const auto* objet = message.getDynamicObject();
    const auto parametre = objet->getProperty ("parametre").toString();
    if (objet->hasProperty ("brut"))
    {
        const auto v = nombreFini (objet->getProperty ("brut"));
        if (reglerBrut && v.has_value())
            reglerBrut (parametre, *v);
        return;
    }

    const auto v = nombreFini (objet->getProperty ("valeur"));
    if (reglerNormalise && v.has_value())
        reglerNormalise (parametre, *v);
}

void Membre::perdre (const Connexion* c)
{
    const std::lock_guard<std::mutex> garde (verrou);
    if (connexion.get() == c)
        connecte.store (false);
}

Membre::Connexion::Connexion (Membre& m) : Lien (m.surFilMessages, plafondMembre), membre (&m) {}

Membre::Connexion::~Connexion()
{
    disconnect();
}

void Membre::Connexion::connectionMade() {}

void Membre::Connexion::connectionLost()
{
    membre->perdre (this);
}

void Membre::Connexion::messageReceived (const juce::MemoryBlock& charge)
{
    membre->traiterMessage (lireJson (charge));
}
} // namespace morvane::reseau
