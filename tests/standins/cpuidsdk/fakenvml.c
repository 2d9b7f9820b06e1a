/* A stand-in for NVIDIA's management library with the entry points the sensor library
 * uses. Its cards come from the file named by FAKE_NVML_CARDS, read again at every
 * call, one card a line:
 *     <bus id> <temperature> <fan rpm,fan rpm,...|-> <name>
 * A line "init-fails" makes initialisation fail. Every call is appended to the file
 * named by FAKE_NVML_CALLS as "<function> <bus id of the card touched, or ->", so a
 * test can tell which cards were touched. */

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps the entry points findable by symbol lookup even when the library is built with hidden
   visibility. */
#define EXPORT __attribute__((visibility("default")))

enum { kSuccess = 0, kUninitialized = 1, kInvalidArgument = 2, kNotSupported = 3, kUnknown = 999 };
/* Cards after the eighth and fans after the fourth are ignored, which keeps the fixed arrays
   within bounds. */
enum { kMaxCards = 8, kMaxFans = 4 };

typedef struct {
    char busId[32];
    unsigned int temperature;
    unsigned int fans;
    unsigned int rpm[kMaxFans];
    char name[96];
} Card;

/* Filled in by nvmlDeviceGetPciInfo_v3, which clears the whole struct and then sets only the long
   busId. The layout has to match the caller's, since the clearing covers its full size. */
typedef struct {
    char busIdLegacy[16];
    unsigned int domain;
    unsigned int bus;
    unsigned int device;
    unsigned int pciDeviceId;
    unsigned int pciSubSystemId;
    char busId[32];
} PciInfo;

/* The caller sets version and fan before the call; speed is the only member written back. */
typedef struct {
    unsigned int version;
    unsigned int fan;
    unsigned int speed;
} FanSpeedInfo;

/* A plain flag, not a count: one nvmlShutdown undoes any number of successful nvmlInit_v2 calls. */
static int initialised;

/* Returns how many cards were parsed, in file order. A missing variable or file gives 0 cards, and
   a malformed line is skipped without taking up a slot. */
static int readCards(Card *cards, int *initFails)
{
    const char *path = getenv("FAKE_NVML_CARDS");
    FILE *file = path ? fopen(path, "r") : NULL;
    int count = 0;
    char line[256];
    *initFails = 0;
    while (file && count < kMaxCards && fgets(line, sizeof line, file)) {
        Card *card = &cards[count];
        char fans[64];
        int nameStart = 0;
        line[strcspn(line, "\n")] = '\0';
        if (strcmp(line, "init-fails") == 0) {
            *initFails = 1;
            /* Reading goes on, so cards listed beside "init-fails" are still parsed. */
            continue;
        }
        memset(card, 0, sizeof *card);
        /* %n is not counted in sscanf's result, hence 3 and not 4. For "00000000:01:00.0 61
           1500,1510 NVIDIA X" it stores 30, where the name begins; the name is taken from there
           because it may contain spaces. */
        if (sscanf(line, "%31s %u %63s %n", card->busId, &card->temperature, fans, &nameStart) != 3 || !nameStart)
            continue;
        snprintf(card->name, sizeof card->name, "%s", line + nameStart);
        /* "1500,1510" gives two fans, while "-" ends the loop at once and leaves the count at 0. */
        for (char *rpm = strtok(fans, ","); rpm && strcmp(rpm, "-") != 0 && card->fans < kMaxFans;
             rpm = strtok(NULL, ","))
            card->rpm[card->fans++] = (unsigned int)strtoul(rpm, NULL, 10);
        ++count;
    }
    if (file)
        fclose(file);
    return count;
}

static void logCall(const char *function, const char *busId)
{
    /* The log is opened and closed for each call, so a test can read and delete it between calls
       and the next call creates it again. Without the variable nothing is recorded. */
    const char *path = getenv("FAKE_NVML_CALLS");
    FILE *file = path ? fopen(path, "a") : NULL;
    if (!file)
        return;
    fprintf(file, "%s %s\n", function, busId ? busId : "-");
    fclose(file);
}

/* The card a handle names; handles are card numbers from 1. */
static const Card *cardOf(void *handle, const char *function, Card *cards)
{
    int initFails = 0;
    const int count = readCards(cards, &initFails);
    /* A null handle becomes index -1 and is refused like one past the last card. */
    const intptr_t index = (intptr_t)handle - 1;
    if (index < 0 || index >= count) {
        logCall(function, "invalid-handle");
        return NULL;
    }
    logCall(function, cards[index].busId);
    /* Points into the caller's array, so it is valid only as long as that array. As the file was
       just read again, a handle stands for a position in it, not for a fixed card. */
    return &cards[index];
}

EXPORT int nvmlInit_v2(void)
{
    Card cards[kMaxCards];
    int initFails = 0;
    /* Only the "init-fails" mark matters here; the cards themselves are dropped. */
    readCards(cards, &initFails);
    logCall("nvmlInit_v2", NULL);
    if (initFails)
        return kUnknown;
    initialised = 1;
    return kSuccess;
}

EXPORT int nvmlShutdown(void)
{
    logCall("nvmlShutdown", NULL);
    initialised = 0;
    return kSuccess;
}

EXPORT int nvmlDeviceGetCount_v2(unsigned int *count)
{
    Card cards[kMaxCards];
    int initFails = 0;
    /* Logged before the state check, so even a refused call leaves a trace. */
    logCall("nvmlDeviceGetCount_v2", NULL);
    if (!initialised)
        return kUninitialized;
    *count = (unsigned int)readCards(cards, &initFails);
    return kSuccess;
}

EXPORT int nvmlDeviceGetHandleByIndex_v2(unsigned int index, void **handle)
{
    Card cards[kMaxCards];
    if (!initialised)
        return kUninitialized;
    /* Index 0 becomes handle 1, which keeps a valid handle from being null. */
    if (!cardOf((void *)(intptr_t)(index + 1), "nvmlDeviceGetHandleByIndex_v2", cards))
        return kInvalidArgument;
    *handle = (void *)(intptr_t)(index + 1);
    return kSuccess;
}

EXPORT int nvmlDeviceGetName(void *handle, char *name, unsigned int length)
{
    Card cards[kMaxCards];
    const Card *card = cardOf(handle, "nvmlDeviceGetName", cards);
    if (!initialised || !card)
        return kInvalidArgument;
    snprintf(name, length, "%s", card->name);
    return kSuccess;
}

EXPORT int nvmlDeviceGetPciInfo_v3(void *handle, PciInfo *pci)
{
    Card cards[kMaxCards];
    const Card *card = cardOf(handle, "nvmlDeviceGetPciInfo_v3", cards);
    if (!initialised || !card)
        return kInvalidArgument;
    memset(pci, 0, sizeof *pci);
    snprintf(pci->busId, sizeof pci->busId, "%s", card->busId);
    return kSuccess;
}

EXPORT int nvmlDeviceGetTemperature(void *handle, unsigned int sensor, unsigned int *temperature)
{
    Card cards[kMaxCards];
    const Card *card = cardOf(handle, "nvmlDeviceGetTemperature", cards);
    /* Sensor 0 is the only one answered. */
    if (!initialised || !card || sensor != 0)
        return kInvalidArgument;
    *temperature = card->temperature;
    return kSuccess;
}

EXPORT int nvmlDeviceGetNumFans(void *handle, unsigned int *fans)
{
    Card cards[kMaxCards];
    const Card *card = cardOf(handle, "nvmlDeviceGetNumFans", cards);
    if (!initialised || !card)
        return kInvalidArgument;
    /* A card listed with "-" reports that it has no fan support, and the caller's count stays
       untouched. */
    if (!card->fans)
        return kNotSupported;
    *fans = card->fans;
    return kSuccess;
}

#ifndef FAKE_NVML_WITHOUT_RPM
/* Not compiled when FAKE_NVML_WITHOUT_RPM is defined; looking the symbol up then fails, while the
   other calls still work. */
EXPORT int nvmlDeviceGetFanSpeedRPM(void *handle, FanSpeedInfo *speed)
{
    Card cards[kMaxCards];
    const Card *card = cardOf(handle, "nvmlDeviceGetFanSpeedRPM", cards);
    /* The version holds the struct's size in the low bits and the number 1 from bit 24 up: 12
       bytes give 0x0100000C. Fans count from 0, so a card with two accepts 0 and 1. */
    if (!initialised || !card || speed->version != (sizeof(FanSpeedInfo) | (1U << 24)) || speed->fan >= card->fans)
        return kInvalidArgument;
    speed->speed = card->rpm[speed->fan];
    return kSuccess;
}
#endif
