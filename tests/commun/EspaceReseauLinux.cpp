/*
 * Puts the calling thread in a network namespace of its own and reads that namespace's sockets and
 * counters from /proc. The constructor keeps a descriptor on the original namespace, leaves it,
 * then sets up the new one; the destructor goes back through that descriptor. A namespace belongs
 * to a thread, so one thread must build, query and destroy the object. A failed step leaves its
 * message in raison, which makes pret() false and the queries return nothing or 0.
 */
#if ! defined (_WIN32)

#include "tests/commun/EspaceReseau.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <net/if.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Reads errno, so it must be called straight after the failure, before another call can change it.
juce::String erreurSysteme (const char* appel) { return juce::String (appel) + ": " + juce::String (std::strerror (errno)); }

// Brings the namespace's loopback interface up; empty, or what failed.
juce::String leverBoucle()
{
    // The socket carries no traffic: the interface requests below just need a descriptor to act
    // on.
    const int s = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return erreurSysteme ("socket");
    ifreq interface {};
    std::strncpy (interface.ifr_name, "lo", IFNAMSIZ - 1);
    juce::String echec;
    // The current flags are read first so that IFF_UP is added to them instead of replacing them.
    if (::ioctl (s, SIOCGIFFLAGS, &interface) != 0)
        echec = erreurSysteme ("SIOCGIFFLAGS");
    else
    {
        interface.ifr_flags |= IFF_UP;
        if (::ioctl (s, SIOCSIFFLAGS, &interface) != 0)
            echec = erreurSysteme ("SIOCSIFFLAGS");
    }
    ::close (s);
    return echec;
}

// Writes a kernel setting of the calling thread's namespace.
bool ecrireReglage (const char* chemin, const std::string& valeur)
{
    // The file must already exist: the open has no flag to create it.
    const int f = ::open (chemin, O_WRONLY | O_CLOEXEC);
    if (f < 0)
        return false;
    // The value goes in one write, because the kernel takes each write to a setting as a whole
    // value; a partial one counts as a failure.
    const bool ecrit = ::write (f, valeur.data(), valeur.size()) == (ssize_t) valeur.size();
    // The close comes first in the test so that it runs even when the write failed.
    return ::close (f) == 0 && ecrit;
}

// The lines of a file of /proc (whose size reads as 0, so it is read to its
// end).
juce::StringArray lignesDe (const char* chemin)
{
    std::ifstream flux (chemin);
    juce::StringArray lignes;
    for (std::string ligne; std::getline (flux, ligne);)
        lignes.add (juce::String (ligne));
    return lignes;
}

// "0100007F:BAF4" (the address's bytes as the system stores them, read as a
// native word; the port) as "127.0.0.1:47860".
juce::String extremite (const juce::String& hex)
{
    const auto adresse = (juce::uint32) hex.upToFirstOccurrenceOf (":", false, false).getHexValue64();
    const auto port = hex.fromFirstOccurrenceOf (":", false, false).getHexValue32();
    juce::uint8 octets[4];
    // Copying the word back to memory restores the address's byte order on any machine. On a
    // little-endian one, 0100007F becomes 7F 00 00 01, thus 127.0.0.1. The port needs no such
    // step: BAF4 is simply 47860.
    std::memcpy (octets, &adresse, 4);
    return juce::String (octets[0]) + "." + juce::String (octets[1]) + "." + juce::String (octets[2]) + "."
         + juce::String (octets[3]) + ":" + juce::String (port);
}

juce::String nomEtat (int etat)
{
    // The position in the list is the kernel's state number, so the order must not change: 0A in
    // the file is 10, LISTEN. A number past the end, such as 13, reads "etat 13".
    const char* const noms[] = { "?", "ESTABLISHED", "SYN_SENT", "SYN_RECV", "FIN_WAIT1", "FIN_WAIT2", "TIME_WAIT",
                                 "CLOSE", "CLOSE_WAIT", "LAST_ACK", "LISTEN", "CLOSING", "NEW_SYN_RECV" };
    return etat > 0 && etat < (int) std::size (noms) ? juce::String (noms[etat]) : "etat " + juce::String (etat);
}
} // namespace

EspaceReseau::EspaceReseau (int premier, int dernier)
{
    // Opened before unshare, since afterwards this path leads to the new namespace.
    origine = ::open ("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (origine < 0)
    {
        raison = "no network namespaces here (" + erreurSysteme ("/proc/thread-self/ns/net") + ")";
        return;
    }
    if (::unshare (CLONE_NEWNET) != 0)
    {
        raison = "a private network namespace is refused (" + erreurSysteme ("unshare") + "; it needs root)";
        return;
    }
    // Set before the remaining steps, so that the destructor brings the thread back even if one of
    // them fails.
    entre = true;

    raison = leverBoucle();
    if (raison.isEmpty()
        && ! ecrireReglage ("/proc/sys/net/ipv4/ip_local_port_range", std::to_string (premier) + " " + std::to_string (dernier)))
        raison = erreurSysteme ("ip_local_port_range");
    if (raison.isNotEmpty())
        raison = "the private network namespace cannot be set up (" + raison + ")";
}

EspaceReseau::~EspaceReseau()
{
    if (entre)
        ::setns (origine, CLONE_NEWNET);
    if (origine >= 0)
        ::close (origine);
}

std::vector<PriseTcp> EspaceReseau::prises() const
{
    std::vector<PriseTcp> liste;
    if (! pret())
        return liste;

    // /proc/net follows the process's first thread; this one may be elsewhere.
    const auto lignes = lignesDe ("/proc/thread-self/net/tcp");
    // Starts at 1 because the first line holds the column titles.
    for (int i = 1; i < lignes.size(); ++i)
    {
        // The columns are padded with spaces, and the empty words these make would shift the
        // positions used below.
        auto mots = juce::StringArray::fromTokens (lignes[i], " ", "");
        mots.removeEmptyStrings();
        // The inode is word 9, so a usable line has at least ten words.
        if (mots.size() < 10)
            continue;
        liste.push_back ({ extremite (mots[1]), extremite (mots[2]), nomEtat (mots[3].getHexValue32()),
                           (juce::uint64) mots[9].getLargeIntValue() });
    }
    return liste;
}

juce::int64 EspaceReseau::compteur (const char* groupe, const char* nom) const
{
    if (! pret())
        return 0;

    // Pairs of lines: "<group>: <names>", then "<group>: <values>".
    const auto entete = juce::String (groupe) + ":";
    for (const auto* fichier : { "/proc/thread-self/net/snmp", "/proc/thread-self/net/netstat" })
    {
        const auto lignes = lignesDe (fichier);
        for (int i = 0; i + 1 < lignes.size(); ++i)
        {
            // Both lines must carry the group's name, which rules out a line of values followed by
            // another group's names.
            if (! lignes[i].startsWith (entete + " ") || ! lignes[i + 1].startsWith (entete + " "))
                continue;
            const auto noms = juce::StringArray::fromTokens (lignes[i], " ", "");
            const auto valeurs = juce::StringArray::fromTokens (lignes[i + 1], " ", "");
            // The group's name is word 0 on both lines, so positions match: with "Tcp: A B" over
            // "Tcp: 1 7", B is at 2 and gives 7.
            const int rang = noms.indexOf (nom);
            if (rang >= 0 && rang < valeurs.size())
                return valeurs[rang].getLargeIntValue();
        }
    }
    // An unknown counter also gives 0, so a misspelt name looks like a counter that never moved.
    return 0;
}

#endif
