/*
 * Encodes a valid image as PNG into a file.
 */
#include "tools/hote/Capture.h"

namespace capture
{
bool ecrirePng (const juce::Image& image, const juce::File& fichier)
{
    if (! image.isValid())
        return false;
    // FileOutputStream writes after existing content, so the old file must go first.
    fichier.deleteFile();
    juce::FileOutputStream flux (fichier);
    juce::PNGImageFormat png;
    return flux.openedOk() && png.writeImageToStream (image, flux);
}
} // namespace capture
