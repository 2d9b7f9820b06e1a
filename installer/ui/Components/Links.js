.pragma library

// The maker's web site and its legal pages, in the country and language of a language
// code such as "fr_FR" (country "FR", language "fr").
var makerSite = "https://www.vorlant.com"

function legalPage(languageCode, page) {
    return makerSite + "/" + languageCode.substring(3, 5) + "/" + languageCode.substring(0, 2) + "/s/" + page
}

function privacyPolicy(languageCode) {
    return legalPage(languageCode, "privacy-policy")
}

function termsOfUse(languageCode) {
    return legalPage(languageCode, "terms-of-use")
}
