#include "tranche/calcul/Transcendantes.h"

#include "tranche/calcul/JeuxInstructions.h"
#include "tranche/calcul/Larges.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// The exponential and the logarithm are written once for V, a double or
// the compiler's vector of doubles, so that the functions over arrays do the
// same operations in each lane as the functions of one double.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
constexpr double infini = std::numeric_limits<double>::infinity();
constexpr double pasUnNombre = std::numeric_limits<double>::quiet_NaN();

// The 64-bit integer lanes of V, with the same bits, and back.
template <typename V> struct Entiers { using Type = decltype (V {} < V {}); };
template <> struct Entiers<double> { using Type = std::int64_t; };
template <typename V> using EntiersDe = typename Entiers<V>::Type;

template <typename V>
EntiersDe<V> bitsDe (V x)
{
    EntiersDe<V> b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

template <typename V>
V depuisBits (EntiersDe<V> b)
{
    V x;
    std::memcpy (&x, &b, sizeof x);
    return x;
}

// x in every lane of V.
template <typename V>
V partout (double x)
{
    if constexpr (std::is_same_v<V, double>)
        return x;
    else
        return V {} + x;
}

double avecSigneDe (double a, double s) { return depuisBits<double> (bitsDe (a) | (bitsDe (s) & INT64_MIN)); }

// 2^k for -1022 <= k <= 1023.
template <typename V>
V deuxPuissance (EntiersDe<V> k)
{
    return depuisBits<V> ((k + 1023) << 52);
}

// The whole number nearest to x (ties to even), for |x| < 2^51, as a double
// and as an integer: both read from x + 1.5 2^52, whose low bits hold it.
constexpr double decalage = 6755399441055744.0;

template <typename V>
struct Entier
{
    V valeur;
    EntiersDe<V> entier;
};

template <typename V>
Entier<V> entierProche (V x)
{
    const V decale = x + decalage;
    return { decale - decalage, bitsDe (decale) - bitsDe (partout<V> (decalage)) };
}

// A whole number |e| < 2^51 as a double.
template <typename V>
V enDouble (EntiersDe<V> e)
{
    return depuisBits<V> (e + bitsDe (partout<V> (decalage))) - decalage;
}

// 1 where c holds: for a bool, or the lanes of a vector mask (-1 where true).
inline std::int64_t unSi (bool c) { return c; }
template <typename M>
M unSi (M masque)
{
    return -masque;
}

// A value carried as an unevaluated sum of two.
template <typename V>
struct SommeDe
{
    V haut, bas;
};
using Somme = SommeDe<double>;

// a + b exactly.
template <typename V>
SommeDe<V> sommeExacte (V a, V b)
{
    const V s = a + b;
    const V v = s - a;
    return { s, (a - (s - v)) + (b - v) };
}

// x cut into two halves of at most 26 significant bits each.
template <typename V>
SommeDe<V> couper (V x)
{
    const V c = 134217729.0 * x; // 2^27 + 1
    const V haut = c - (c - x);
    return { haut, x - haut };
}

// a b exactly, for a product well inside the range of normal numbers.
template <typename V>
SommeDe<V> produitExact (V a, V b)
{
    const V p = a * b;
    const SommeDe<V> A = couper (a), B = couper (b);
    return { p, (((A.haut * B.haut - p) + A.haut * B.bas) + A.bas * B.haut) + A.bas * B.bas };
}

// c[0] + z (c[1] + z (c[2] + ...)).
template <typename V, std::size_t N>
V polynome (V z, const double (&c)[N])
{
    V p = partout<V> (c[N - 1]);
    for (std::size_t i = N - 1; i-- > 0;)
        p = c[i] + z * p;
    return p;
}

// Column `colonne` of row j of a table, in each lane.
template <typename V>
V lire (const double (*table)[2], EntiersDe<V> j, int colonne)
{
    if constexpr (std::is_same_v<V, double>)
        return table[j][colonne];
    else
    {
        V r;
        for (std::size_t l = 0; l < sizeof (V) / sizeof (double); ++l)
            r[l] = table[j[l]][colonne];
        return r;
    }
}

// 1 / n!, rounded.
constexpr double inverseFactorielle (int n)
{
    double f = 1.0;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return 1.0 / f;
}

// ---- Exponential -----------------------------------------------------------

// 2^(j/64), j = 0 .. 63: the nearest double, and the nearest double to what
// it lacks.
constexpr double puissancesDeDeux[64][2] = {
    { 0x1.0000000000000p+0, 0x0.0p+0 },
    { 0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56 },
    { 0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55 },
    { 0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57 },
    { 0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54 },
    { 0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59 },
    { 0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54 },
    { 0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54 },
    { 0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55 },
    { 0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55 },
    { 0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54 },
    { 0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55 },
    { 0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54 },
    { 0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55 },
    { 0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55 },
    { 0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54 },
    { 0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55 },
    { 0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54 },
    { 0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54 },
    { 0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56 },
    { 0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55 },
    { 0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58 },
    { 0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59 },
    { 0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56 },
    { 0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56 },
    { 0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54 },
    { 0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55 },
    { 0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54 },
    { 0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54 },
    { 0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54 },
    { 0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54 },
    { 0x1.6623882552225p+0, -0x1.bb60987591c34p-54 },
    { 0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54 },
    { 0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57 },
    { 0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55 },
    { 0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54 },
    { 0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55 },
    { 0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56 },
    { 0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54 },
    { 0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54 },
    { 0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54 },
    { 0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55 },
    { 0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57 },
    { 0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54 },
    { 0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56 },
    { 0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54 },
    { 0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54 },
    { 0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54 },
    { 0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54 },
    { 0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57 },
    { 0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56 },
    { 0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55 },
    { 0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55 },
    { 0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54 },
    { 0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56 },
    { 0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54 },
    { 0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55 },
    { 0x1.da9e603db3285p+0, 0x1.c2300696db532p-54 },
    { 0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54 },
    { 0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55 },
    { 0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54 },
    { 0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54 },
    { 0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54 },
    { 0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55 },
};

constexpr double soixanteQuatreSurLn2 = 0x1.71547652b82fep+6;
// ln 2 / 64 in two parts, the first of 36 significant bits, so that k times
// it is exact for |k| < 2^17.
constexpr double ln2Sur64Haut = 0x1.62e42fefa0000p-7;
constexpr double ln2Sur64Bas = 0x1.cf79abc9e3b3ap-46;

// e^r - 1 for |r| < 0.0055, by its series to r^6.
constexpr double serieExp[] = { inverseFactorielle (2), inverseFactorielle (3), inverseFactorielle (4),
                                inverseFactorielle (5), inverseFactorielle (6) };

// e^(x + y) = 2^m (t + u) for -746 < x < 709.8 and |y| < 2^-20 |x|:
// x = (64 m + j) ln 2 / 64 + r, e^x = 2^m 2^(j/64) e^r.
template <typename V>
void partiesExponentielle (V x, V y, V& t, V& u, EntiersDe<V>& m)
{
    const Entier<V> k = entierProche (x * soixanteQuatreSurLn2);
    const V r = ((x - k.valeur * ln2Sur64Haut) - k.valeur * ln2Sur64Bas) + y;
    const EntiersDe<V> j = k.entier & 63;
    m = (k.entier - j) >> 6;
    const V p = r + (r * r) * polynome (r, serieExp);
    t = lire<V> (puissancesDeDeux, j, 0);
    u = t * p + lire<V> (puissancesDeDeux, j, 1);
}

// e^(x + y) as a sum where 2^m is a normal number in every lane (the scaling
// is then exact).
template <typename V>
SommeDe<V> exponentielleNormale (V x, V y)
{
    V t, u;
    EntiersDe<V> m;
    partiesExponentielle (x, y, t, u, m);
    const V d = deuxPuissance<V> (m);
    return { t * d, u * d };
}

// e^(x + y) as a sum, for -746 < x < 709.8 and |y| < 2^-20 |x|.
Somme exponentielleDe (double x, double y)
{
    double t, u;
    std::int64_t m;
    partiesExponentielle (x, y, t, u, m);
    if (m >= -1022 && m <= 1023)
    {
        const double d = deuxPuissance<double> (m);
        return { t * d, u * d };
    }
    // Past the normal range: two steps, so that the result rounds once.
    return { ((t + u) * deuxPuissance<double> (m / 2)) * deuxPuissance<double> (m - m / 2), 0.0 };
}

// ln 10 in two parts, the first of 26 significant bits.
constexpr double ln10Haut = 0x1.26bb1b8000000p+1;
constexpr double ln10Bas = 0x1.daaa8ac16ea57p-26;

// x ln 10 as a sum, for |x| < 330: the halves of x times the short part of
// ln 10 are exact.
template <typename V>
SommeDe<V> foisLn10 (V x)
{
    const SommeDe<V> X = couper (x);
    const SommeDe<V> s = sommeExacte (X.haut * ln10Haut, X.bas * ln10Haut);
    return { s.haut, s.bas + x * ln10Bas };
}

// Where 10^x is a normal number, with 2^m normal on the way.
constexpr double dixPuissanceMin = -307.0, dixPuissanceMax = 308.0;

template <typename V>
V puissanceDixNormale (V x)
{
    const SommeDe<V> e = foisLn10 (x);
    const SommeDe<V> r = exponentielleNormale (e.haut, e.bas);
    return r.haut + r.bas;
}

// ---- Logarithm -------------------------------------------------------------

// ln 2 in two parts, the first of 42 significant bits, so that e times it is
// exact for every exponent e of a double.
constexpr double ln2Haut = 0x1.62e42fefa3800p-1;
constexpr double ln2Bas = 0x1.ef35793c76730p-45;
constexpr double racine2 = 0x1.6a09e667f3bcdp+0;

// 2 / (2k + 1), k = 1 .. 11: ln(1 + f) = 2 atanh s = 2s + s R(s^2), s = f / (2 + f).
constexpr double serieAtanh[] = { 2.0 / 3.0,  2.0 / 5.0,  2.0 / 7.0,  2.0 / 9.0,  2.0 / 11.0, 2.0 / 13.0,
                                  2.0 / 15.0, 2.0 / 17.0, 2.0 / 19.0, 2.0 / 21.0, 2.0 / 23.0 };

// f - ln(1 + f) for sqrt(1/2) - 1 <= f <= sqrt(2) - 1, so that the large
// part f stays exact: ln(1 + f) = f - (h - s (h + R)), h = f^2 / 2 (as a
// sum).
template <typename V>
V defautLog (V f)
{
    const V s = f / (2.0 + f);
    const V z = s * s;
    const V R = z * polynome (z, serieAtanh);
    const SommeDe<V> carre = produitExact (f, f);
    const V h = 0.5 * carre.haut;
    return h - (s * (h + R) - 0.5 * carre.bas);
}

// ln (2^d x) for a positive normal x, as a sum: x = 2^e (1 + f),
// sqrt(1/2) <= 1 + f <= sqrt(2).
template <typename V>
SommeDe<V> logarithmeNormal (V x, EntiersDe<V> d)
{
    const EntiersDe<V> b = bitsDe (x);
    const V mantisse = depuisBits<V> ((b & 0x000fffffffffffff) | 0x3ff0000000000000);
    const auto grande = mantisse > partout<V> (racine2);
    const V m = grande ? mantisse * 0.5 : mantisse;
    const V f = m - 1.0;
    const V E = enDouble<V> ((b >> 52) - 1023 + d + unSi (grande));
    const SommeDe<V> a = sommeExacte (E * ln2Haut, f);
    return { a.haut, a.bas + (E * ln2Bas - defautLog (f)) };
}

// ln x for a positive finite x, as a sum.
Somme logarithmeDe (double x)
{
    if (x < 0x1p-1022)
        return logarithmeNormal (x * 0x1p54, std::int64_t (-54));
    return logarithmeNormal (x, std::int64_t (0));
}

// ln(1 + u) for a sum u >= 0, rounded once.
double logarithmeUnPlus (const Somme& u)
{
    if (u.haut <= racine2 - 1.0)
        return u.haut + (u.bas / (1.0 + u.haut) - defautLog (u.haut));
    const Somme s = sommeExacte (1.0, u.haut);
    const Somme l = logarithmeDe (s.haut);
    return l.haut + (l.bas + (s.bas + u.bas) / s.haut);
}

// 1 / ln 10 as a sum.
constexpr double inverseLn10Haut = 0x1.bcb7b1526e50ep-2;
constexpr double inverseLn10Bas = 0x1.95355baaafad3p-57;

// log10 from ln as a sum, rounded once.
template <typename V>
V decimalDe (const SommeDe<V>& l)
{
    const SommeDe<V> p = produitExact (l.haut, partout<V> (inverseLn10Haut));
    return p.haut + (p.bas + (l.bas * inverseLn10Haut + l.haut * inverseLn10Bas));
}

constexpr double normalMin = 0x1p-1022, normalMax = std::numeric_limits<double>::max();

template <typename V>
V logarithmeDecimalNormal (V x)
{
    return decimalDe (logarithmeNormal (x, EntiersDe<V> {}));
}

// ---- Trigonometric functions -----------------------------------------------

constexpr double deuxSurPi = 0x1.45f306dc9c883p-1;
// pi / 2 in three parts, the first two of 33 significant bits, so that k
// times them is exact for |k| < 2^20.
constexpr double piSur2A = 0x1.921fb54400000p+0;
constexpr double piSur2B = 0x1.0b4611a600000p-34;
constexpr double piSur2C = 0x1.3198a2e037073p-69;
constexpr double reductionMax = 0x1.921fb54442d18p+20; // 2^20 pi / 2

// x = k pi / 2 + r, |r| <= pi / 4 (and a little), r as a sum.
struct Reduit
{
    Somme r;
    int quadrant;   // k modulo 4
};

Reduit reduire (double x)
{
    const Entier<double> n = entierProche (x * deuxSurPi);
    const double k = n.valeur;
    const Somme t = sommeExacte (x - k * piSur2A, -(k * piSur2B));
    const double c = k * piSur2C;
    const double haut = t.haut - c;
    return { { haut, ((t.haut - haut) - c) + t.bas }, (int) (n.entier & 3) };
}

// sin r = r + r z P(z) and cos r = 1 - z / 2 + z^2 Q(z), z = r^2, by their
// series to r^17 and r^18, |r| <= pi / 4.
constexpr double serieSin[] = { -inverseFactorielle (3), inverseFactorielle (5),   -inverseFactorielle (7),
                                inverseFactorielle (9),  -inverseFactorielle (11), inverseFactorielle (13),
                                -inverseFactorielle (15), inverseFactorielle (17) };
constexpr double serieCos[] = { inverseFactorielle (4),  -inverseFactorielle (6),  inverseFactorielle (8),
                                -inverseFactorielle (10), inverseFactorielle (12), -inverseFactorielle (14),
                                inverseFactorielle (16), -inverseFactorielle (18) };

// sin (a + b) and cos (a + b), |b| <= ulp (a), as sums.
Somme sinusDe (const Somme& r)
{
    const double a = r.haut;
    const double z = a * a;
    return { a, a * z * polynome (z, serieSin) + r.bas * (1.0 - 0.5 * z) };
}

Somme cosinusDe (const Somme& r)
{
    const double a = r.haut;
    const Somme z = produitExact (a, a);
    const double h = 0.5 * z.haut;
    const double w = 1.0 - h;
    return { w, (((1.0 - w) - h) - 0.5 * z.bas) + (z.haut * z.haut * polynome (z.haut, serieCos) - a * r.bas) };
}

double arrondir (const Somme& s) { return s.haut + s.bas; }
Somme oppose (const Somme& s) { return { -s.haut, -s.bas }; }

// The same sum with its low part below half a unit in the last place of its
// high part (|s.bas| <= |s.haut|).
Somme normaliser (const Somme& s)
{
    const double h = s.haut + s.bas;
    return { h, s.bas - (h - s.haut) };
}

// n / d for two sums, rounded once: the quotient of their high parts,
// corrected by what its product with d leaves of n.
double quotient (const Somme& numerateur, const Somme& denominateur)
{
    const Somme n = normaliser (numerateur), d = normaliser (denominateur);
    const double q = n.haut / d.haut;
    const Somme p = produitExact (q, d.haut);
    return q + ((((n.haut - p.haut) - p.bas) + n.bas) - q * d.bas) / d.haut;
}

// ---- Hyperbolic functions --------------------------------------------------

// sinh x = x + x z S(z), z = x^2, by its series to x^19, |x| < 1/2.
constexpr double serieSinh[] = { inverseFactorielle (3),  inverseFactorielle (5),  inverseFactorielle (7),
                                 inverseFactorielle (9),  inverseFactorielle (11), inverseFactorielle (13),
                                 inverseFactorielle (15), inverseFactorielle (17), inverseFactorielle (19) };

// tanh x = x + x z T(z), z = x^2, by its series to x^11, |x| < 2^-7.
constexpr double serieTanh[] = { -1.0 / 3.0, 2.0 / 15.0, -17.0 / 315.0, 62.0 / 2835.0, -1382.0 / 155925.0 };
} // namespace

double exponentielle (double x)
{
    if (x != x)
        return x;
    if (x > 709.79)
        return infini;
    if (x < -746.0)
        return 0.0;
    return arrondir (exponentielleDe (x, 0.0));
}

double puissanceDix (double x)
{
    if (x != x)
        return x;
    if (x > 308.3)
        return infini;
    if (x < -324.0)
        return 0.0;
    const Somme e = foisLn10 (x);
    return arrondir (exponentielleDe (e.haut, e.bas));
}

double logarithme (double x)
{
    if (! (x > 0.0))
        return x == 0.0 ? -infini : pasUnNombre;
    if (x == infini)
        return x;
    return arrondir (logarithmeDe (x));
}

double logarithmeDecimal (double x)
{
    if (! (x > 0.0))
        return x == 0.0 ? -infini : pasUnNombre;
    if (x == infini)
        return x;
    return decimalDe (logarithmeDe (x));
}

double sinus (double x)
{
    if (! (valeurAbsolue (x) < reductionMax))
        return pasUnNombre;
    if (valeurAbsolue (x) < 0x1p-27)
        return x;
    const Reduit d = reduire (x);
    switch (d.quadrant)
    {
        case 0: return arrondir (sinusDe (d.r));
        case 1: return arrondir (cosinusDe (d.r));
        case 2: return -arrondir (sinusDe (d.r));
        default: return -arrondir (cosinusDe (d.r));
    }
}

double cosinus (double x)
{
    if (! (valeurAbsolue (x) < reductionMax))
        return pasUnNombre;
    const Reduit d = reduire (x);
    switch (d.quadrant)
    {
        case 0: return arrondir (cosinusDe (d.r));
        case 1: return -arrondir (sinusDe (d.r));
        case 2: return -arrondir (cosinusDe (d.r));
        default: return arrondir (sinusDe (d.r));
    }
}

double tangente (double x)
{
    if (! (valeurAbsolue (x) < reductionMax))
        return pasUnNombre;
    if (valeurAbsolue (x) < 0x1p-27)
        return x;
    const Reduit d = reduire (x);
    const Somme s = sinusDe (d.r), c = cosinusDe (d.r);
    return d.quadrant % 2 == 0 ? quotient (s, c) : quotient (oppose (c), s);
}

double sinusHyperbolique (double x)
{
    if (x != x)
        return x;
    const double a = valeurAbsolue (x);
    double r;
    if (a < 0.5)
    {
        const double z = a * a;
        r = a + a * z * polynome (z, serieSinh);
    }
    else if (a < 709.0)
    {
        // (e^a - e^-a) / 2
        const Somme e = exponentielleDe (a, 0.0);
        r = 0.5 * e.haut + (0.5 * e.bas - 0.5 / arrondir (e));
    }
    else if (a < 710.5)
    {
        // e^(a/2) e^(a/2) / 2, whose square alone would overflow.
        const Somme e = normaliser (exponentielleDe (0.5 * a, 0.0));
        const Somme p = produitExact (0.5 * e.haut, e.haut);
        r = p.haut + (p.bas + e.haut * e.bas);
    }
    else
        r = infini;
    return avecSigneDe (r, x);
}

double argumentSinusHyperbolique (double x)
{
    if (x != x)
        return x;
    const double a = valeurAbsolue (x);
    double r;
    if (a < 0x1p-28)
        r = a;
    else if (a > 0x1p28)
        r = logarithme (a) + (ln2Haut + ln2Bas);  // ln (2a)
    else
    {
        // asinh a = ln(1 + u), u = a + a^2 / (1 + sqrt (1 + a^2)), u as a sum.
        const double a2 = a * a;
        r = logarithmeUnPlus (sommeExacte (a, a2 / (1.0 + std::sqrt (1.0 + a2))));
    }
    return avecSigneDe (r, x);
}

double tangenteHyperbolique (double x)
{
    if (x != x)
        return x;
    const double a = valeurAbsolue (x);
    double r;
    if (a < 0x1p-7)
    {
        const double z = a * a;
        r = a + a * z * polynome (z, serieTanh);
    }
    else if (a < 22.0)
    {
        // (e^2a - 1) / (e^2a + 1), both as sums.
        const Somme e = exponentielleDe (2.0 * a, 0.0);
        const Somme moins = sommeExacte (e.haut, -1.0), plus = sommeExacte (e.haut, 1.0);
        r = quotient ({ moins.haut, moins.bas + e.bas }, { plus.haut, plus.bas + e.bas });
    }
    else
        r = 1.0;
    return avecSigneDe (r, x);
}

namespace
{
// f over n values, a vector of V at a time; the lanes outside [bas, haut]
// (where `normale` does not hold) and the last values go through `seule`,
// which gives the same bits inside.
template <typename V, typename Normale, typename Seule>
inline void parVecteurs (const double* x, double* y, int n, double bas, double haut, Normale normale, Seule seule)
{
    constexpr int L = (int) (sizeof (V) / sizeof (double));
    int i = 0;
    for (; i + L <= n; i += L)
    {
        const V v = chargerVecteur<V> (x + i);
        const auto dedans = (v >= partout<V> (bas)) & (v <= partout<V> (haut));
        V r = normale (v);
        for (int l = 0; l < L; ++l)
            if (! dedans[l])
                r[l] = seule (x[i + l]);
        rangerVecteur (y + i, r);
    }
    for (; i < n; ++i)
        y[i] = seule (x[i]);
}

template <typename V>
inline void puissancesDixDe (const double* x, double* y, int n)
{
    parVecteurs<V> (x, y, n, dixPuissanceMin, dixPuissanceMax, [] (V v) { return puissanceDixNormale (v); },
                    [] (double v) { return puissanceDix (v); });
}

template <typename V>
inline void logarithmesDecimauxDe (const double* x, double* y, int n)
{
    parVecteurs<V> (x, y, n, normalMin, normalMax, [] (V v) { return logarithmeDecimalNormal (v); },
                    [] (double v) { return logarithmeDecimal (v); });
}
} // namespace

// The loops built for each processor (tranche/calcul/JeuxInstructions.h).
WYX_FORMES (puissancesDix, (const double* x, double* y, int n), (puissancesDixDe<Doubles2> (x, y, n)),
            (puissancesDixDe<Doubles4> (x, y, n)), (puissancesDixDe<Doubles8> (x, y, n)), (puissancesDixDe<Doubles4> (x, y, n)))
WYX_FORMES (logarithmesDecimaux, (const double* x, double* y, int n), (logarithmesDecimauxDe<Doubles2> (x, y, n)),
            (logarithmesDecimauxDe<Doubles4> (x, y, n)), (logarithmesDecimauxDe<Doubles8> (x, y, n)),
            (logarithmesDecimauxDe<Doubles4> (x, y, n)))

namespace
{
// A row for each set, in the order of tousLesJeux.
constexpr NoyauxTranscendantes parJeu[] = {
    { puissancesDixBase, logarithmesDecimauxBase },
    { puissancesDixAvx2, logarithmesDecimauxAvx2 },
    { puissancesDixAvx2, logarithmesDecimauxAvx2 },
    { puissancesDixAvx512, logarithmesDecimauxAvx512 },
    { puissancesDixAvx512_256, logarithmesDecimauxAvx512_256 },
};
} // namespace

const NoyauxTranscendantes& noyauxTranscendantes()
{
    return noyauxEnUsage (parJeu);
}

#pragma GCC diagnostic pop
