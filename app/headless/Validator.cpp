#include "app/headless/Validator.h"

namespace App {

int ValidateContent(const std::string& contentDir, const std::vector<std::string>& files, std::ostream& out) {
    (void)files;
    out << contentDir << ": nothing checked yet\n";
    return 0;
}

}  // namespace App
