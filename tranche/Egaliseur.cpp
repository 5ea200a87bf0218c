#include "tranche/Tranche.h"

// At a 32-sample boundary: a new high-pass, LOW or MID frequency starts a
// 30 ms cross-fade to the other bank, which takes the new selection and the
// active bank's filter history. A change that arrives during a cross-fade
// waits for it to end.
void Tranche::basculerBancs()
{
    if (fondu || memesSelections (selectionCible, selections[bancActif]))
        return;

    const int b = 1 - bancActif;
    selections[b] = selectionCible;
    for (int c = 0; c < 2; ++c)
    {
        etatsBancs[b][c] = etatsBancs[bancActif][c];
        concevoirSiChange (bancs[b][c], conceptionsBancs[b][c], conception (selections[b], 2.0 * frequence), c == 1);
    }
    fondu = true;
    rampeBascule = { 0.0, 1.0 };
}

// Redesign from the smoothed gains at a 32-sample boundary: the banks that
// are heard glide from their previous coefficients over the next 32 samples;
// the reference equaliser follows the selection at once. A bank whose
// selection, gains and rate have not changed keeps its coefficients, which
// are those a new design would give.
void Tranche::concevoirBancs()
{
    for (int c = 0; c < nbCanaux; ++c)
    {
        for (int b = 0; b < 2; ++b)
            if (b == bancActif || fondu)
            {
                bancsPrecedents[b][c] = bancs[b][c];
                concevoirSiChange (bancs[b][c], conceptionsBancs[b][c], conception (selections[b], 2.0 * frequence), c == 1);
            }
        concevoirSiChange (bancsReference[c], conceptionsReference[c], conception (selectionCible, frequence), c == 1);
    }
}

ConceptionBanc Tranche::conception (const SelectionBanc& selection, double frequenceBanc) const
{
    ConceptionBanc c;
    c.selection = selection;
    c.gains[0] = courants[grave];
    c.gains[1] = courants[medium];
    c.gains[2] = courants[aigu];
    c.frequence = frequenceBanc;
    return c;
}
